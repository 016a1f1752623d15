#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Image;
}

namespace Tarvik {

// A pointing hand of two frames, flipped every frameInterval seconds of unscaled time.
class HandAnim : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> frame0;
    std::vector<engine::Ref<engine::Image>> frame1;
    bool bFrame1 = false; // the next change shows frame1
    float frameInterval = 0.33f;
    float nextFrameChange = 0.0f;

    void Start() override;
    void Update() override;

private:
    void ChangeFrame();
};

} // namespace Tarvik
