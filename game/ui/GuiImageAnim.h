#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Tarvik {

// Fades one UI image between its own colour and that colour at alpha 0, in real time (the boards'
// dimmers are such images). Idle (disabled) whenever the colour is not changing.
class GuiImageAnim : public engine::Component {
public:
    float speed = 0.5f; // growth of the fade factor per second of real time
    bool hideImmediatelyAtAwake = false;
    bool disableObjectOnHide = false;
    bool show = false;
    float tmpTime = 0.0f;   // real time the current fade started
    float deltaTime = 0.0f; // real time since tmpTime
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> button;
    engine::Color showColor{1.0f};
    engine::Color hideColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool awaked = false;

    void Awake() override;
    void Update() override;

    // The button is usable from the start of the fade-in, unlike under a sliding rectangle.
    void Show();
    void Hide();
    void ShowWithoutAnim();
    void HideImmediately();
    // Becomes the colour shown; applied at once, transparent while hidden.
    void SetColor(const engine::Color& newShowColor);

private:
    void Setup();
    void Arrive(const engine::Color& target);
    void SetButtonInteractable(bool value);
    void SetImageColor(const engine::Color& color);
    void SetImageDrawn(bool drawn);
};

} // namespace Tarvik
