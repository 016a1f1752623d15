#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

#include <string>

namespace engine {
class Canvas;
class RectTransform;
class Text;
class World;
} // namespace engine

namespace platform {

// What the simulated host app shows over the game in a window: the rewarded
// video, the interstitial, the banner strip and the exit dialog. Drawn as a
// canvas of its own above every board; elements are anchored to the screen's
// edges and the canvas fits the 9:16 design into any window shape, so all of
// it stays on screen. It only shows things: SimulatedHost decides when.
class HostOverlay {
public:
    enum class Hit { none, closeVideo, exitYes, exitNo };

    // Builds the (hidden) overlay in the world's active scene, which lives as long as the game.
    explicit HostOverlay(engine::World& world);

    void ShowVideo(bool shown);
    void ShowInterstitial(bool shown);
    void ShowBanner(bool shown);
    void ShowExitDialog(bool shown);
    // A note that the host's store page would open now (not modal).
    void ShowMoreGames(bool shown);
    void SetVideoSecondsLeft(int seconds);
    void SetInterstitialSecondsLeft(int seconds);

    bool videoShown() const;
    bool interstitialShown() const;
    bool bannerShown() const;
    bool exitDialogShown() const;
    bool moreGamesShown() const;
    // A full-screen window of the host is up: the game underneath gets no touches.
    bool modal() const { return videoShown() || interstitialShown() || exitDialogShown(); }

    // Which of the overlay's buttons lies under a point (pixels, y from the bottom).
    Hit HitAt(const engine::Vector2& screenPoint) const;

private:
    static bool Shown(const engine::Ref<engine::Entity>& part);
    static bool Contains(const engine::Ref<engine::RectTransform>& rect, const engine::Vector2& point);

    engine::World& world;
    engine::Ref<engine::Entity> video, interstitial, banner, exitDialog, moreGames;
    engine::Ref<engine::RectTransform> closeButton, yesButton, noButton;
    engine::Ref<engine::Text> videoCountdown, interstitialCountdown;
    int videoSecondsShown = -1, interstitialSecondsShown = -1; // texts change only when the number does
};

} // namespace platform
