#pragma once

#include <functional>

namespace Tarvik {

// Something on screen that can be brought in and taken out, animated or at once.
// The callbacks of Show and Hide run when the animation starts, not when it ends.
class IShowable {
public:
    virtual ~IShowable() = default;

    virtual void Show(std::function<void()> onComplete = {}) = 0;
    virtual void Hide(std::function<void()> onComplete = {}) = 0;
    virtual void ShowImmediately() = 0;
    virtual void HideImmediately() = 0;
};

} // namespace Tarvik
