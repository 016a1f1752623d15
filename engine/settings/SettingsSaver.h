#pragma once

#include "engine/core/FrameSystem.h"

namespace engine {

// Saves the world's settings store at the end of every frame that changed a value: the app may be
// killed at any moment, and then loses at most the last SettingsWriter::maxBehindSeconds of play (a
// file store writes on its own thread). Every world has one.
class SettingsSaver : public FrameSystem {
public:
    void EndOfFrame(World& world) override;
};

} // namespace engine
