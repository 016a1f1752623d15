/*
 * Builds the entity tree for the host's ads, note and exit dialog once, then only switches parts
 * on and off. The helpers at the top create anchored rectangles, fills, labels and buttons, and
 * the constructor assembles five top-level parts from them and keeps references to the ones that
 * change later. SimulatedHost drives the Show methods and countdowns each frame, and asks HitAt
 * which button a press or release landed on. Visibility is not stored separately: the active flag
 * of each part's entity is the state that the queries and modal() read.
 */
#include "platform/host/HostOverlay.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/text/Texts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

using engine::Color;
using engine::Vector2;

namespace {

// Channels are 0..255 and scaled to 0..1, so 220 becomes about 0.86; alpha is already 0..1 and
// passes through unchanged.
Color Rgba(int r, int g, int b, float alpha = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, alpha}; }

const Color white = Rgba(255, 255, 255);
const Color ink = Rgba(40, 44, 60);
const Color adYellow = Rgba(255, 196, 0);

// A rectangle anchored at `anchor` of its parent (0..1 each way), its pivot on the same point.
engine::RectTransform& Rect(engine::World& world, const char* name, engine::Transform& parent, Vector2 anchor,
                            Vector2 size, Vector2 position = Vector2{0.0f}) {
    auto& rect = world.CreateEntity(name, &parent).AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    // With the pivot on the anchor, the position is an inset from that edge or corner: anchor {1,
    // 1} with position {-30, -30} puts the top right corner 30 units inside the parent's, whatever
    // the size.
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// Anchors at both corners with a zero size delta make the rectangle exactly as large as its
// parent, and it follows when the parent is resized.
engine::RectTransform& Stretch(engine::World& world, const char* name, engine::Transform& parent) {
    auto& rect = world.CreateEntity(name, &parent).AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

// Pass false for catchesTouches on decoration and on parts that must let touches through; the
// default makes the image stop them.
engine::Image& Fill(engine::RectTransform& rect, const Color& color, bool catchesTouches = true) {
    auto& image = rect.entity().AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = catchesTouches;
    return image;
}

engine::Text& Label(engine::World& world, engine::Transform& parent, const std::string& text, int size,
                    const Color& color, Vector2 box, Vector2 at = Vector2{0.0f}) {
    auto& label = Rect(world, "Label", parent, {0.5f, 0.5f}, box, at).entity().AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    // Labels lie over buttons and panels, so they leave touches to the image behind them.
    label.raycastTarget = false;
    return label;
}

// The little yellow "Ad" mark every ad carries.
void AdTag(engine::World& world, engine::Transform& parent, Vector2 anchor, Vector2 at) {
    engine::RectTransform& tag = Rect(world, "AdTag", parent, anchor, {170.0f, 80.0f}, at);
    Fill(tag, adYellow, false);
    Label(world, tag.transform(), engine::Texts::Get("host.ad_mark"), 48, ink, {170.0f, 80.0f});
}

// The label's box is the button's full size and centred on it, so the text is placed alike for any
// anchor.
engine::RectTransform& Button(engine::World& world, const char* name, engine::Transform& parent, Vector2 anchor,
                              Vector2 size, Vector2 at, const std::string& text, const Color& color) {
    engine::RectTransform& button = Rect(world, name, parent, anchor, size, at);
    Fill(button, color);
    Label(world, button.transform(), text, 56, white, size);
    return button;
}

} // namespace

// Fixed wording is looked up once here; only the two countdown texts are formatted again later.
HostOverlay::HostOverlay(engine::World& world) : world(world) {
    engine::Entity& root = world.CreateEntity("SimulatedHostOverlay");
    auto& rootCanvas = root.AddComponent<engine::Canvas>();
    rootCanvas.sortingOrder = 1000; // above every board of the game
    rootCanvas.screenMatchMode = engine::Canvas::ScreenMatchMode::expand; // the design stays whole in any window
    root.AddComponent<engine::RectTransform>();
    engine::Transform& top = root.transform();

    // Banner: a strip along the bottom edge. Touches pass through: it must not block the game.
    engine::RectTransform& strip = Rect(world, "Banner", top, {0.5f, 0.0f}, {0.0f, 120.0f});
    // Rect anchors to a single point, so the strip is re-anchored to both bottom corners. The
    // width delta of 0 then means the full parent width, while 120 remains the height; the pivot
    // from Rect keeps it standing on the bottom edge.
    strip.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    strip.SetSizeDelta({0.0f, 120.0f});
    strip.SetAnchoredPosition({0.0f, 0.0f});
    Fill(strip, Rgba(28, 30, 38, 0.94f), false);
    AdTag(world, strip.transform(), {0.0f, 0.5f}, {20.0f, 0.0f});
    Label(world, strip.transform(), engine::Texts::Get("host.banner"), 44, Rgba(220, 224, 235), {700.0f, 100.0f});
    banner = &strip.entity();

    // Rewarded video: covers everything, counts down, can be closed early.
    engine::RectTransform& screen = Stretch(world, "RewardedVideo", top);
    // Opaque and catching touches, unlike the banner, because the video is modal. The picture on
    // it need not catch them again.
    Fill(screen, Rgba(12, 12, 18));
    AdTag(world, screen.transform(), {0.0f, 1.0f}, {30.0f, -30.0f});
    closeButton = &Button(world, "Close", screen.transform(), {1.0f, 1.0f}, {220.0f, 100.0f}, {-30.0f, -30.0f},
                          engine::Texts::Get("host.close"), Rgba(90, 94, 110));
    engine::RectTransform& picture = Rect(world, "Picture", screen.transform(), {0.5f, 0.5f}, {900.0f, 700.0f},
                                          {0.0f, 80.0f});
    Fill(picture, Rgba(60, 120, 220), false);
    Label(world, picture.transform(), engine::Texts::Get("host.video_title"), 200, white, {880.0f, 260.0f}, {0.0f, 120.0f});
    Label(world, picture.transform(), engine::Texts::Get("host.video"), 64, white, {880.0f, 100.0f}, {0.0f, -120.0f});
    // Starts empty; SimulatedHost sets the seconds in the same frame in which it shows the video.
    videoCountdown = &Label(world, screen.transform(), "", 64, adYellow, {1000.0f, 110.0f}, {0.0f, -400.0f});
    Label(world, screen.transform(), engine::Texts::Get("host.video_note"), 40, Rgba(200, 204, 215),
          {1000.0f, 80.0f}, {0.0f, -500.0f});
    video = &screen.entity();

    // Interstitial: a card over a dark veil that goes away by itself.
    engine::RectTransform& veil = Stretch(world, "Interstitial", top);
    // The card has no button, so HitAt reports none over it; SimulatedHost hides the part when its
    // time is up, on the back key or when a video starts.
    Fill(veil, Rgba(0, 0, 0, 0.82f));
    engine::RectTransform& card = Rect(world, "Card", veil.transform(), {0.5f, 0.5f}, {860.0f, 900.0f});
    Fill(card, Rgba(250, 250, 252));
    AdTag(world, card.transform(), {0.0f, 1.0f}, {24.0f, -24.0f});
    Label(world, card.transform(), engine::Texts::Get("host.interstitial_title"), 180, Rgba(230, 90, 60), {800.0f, 240.0f}, {0.0f, 120.0f});
    Label(world, card.transform(), engine::Texts::Get("host.interstitial"), 64, ink, {800.0f, 100.0f}, {0.0f, -100.0f});
    interstitialCountdown = &Label(world, card.transform(), "", 48, Rgba(120, 124, 140), {800.0f, 80.0f},
                                   {0.0f, -320.0f});
    interstitial = &veil.entity();

    // The store's more-games page, which a phone would open: a note under the top edge.
    engine::RectTransform& note = Rect(world, "MoreGames", top, {0.5f, 1.0f}, {900.0f, 130.0f}, {0.0f, -260.0f});
    // Lets touches through, in keeping with modal(), which leaves this note out.
    Fill(note, Rgba(28, 30, 38, 0.92f), false);
    Label(world, note.transform(), engine::Texts::Get("host.more_games"), 50, white, {880.0f, 120.0f});
    moreGames = &note.entity();

    // The host's exit dialog.
    engine::RectTransform& dimmer = Stretch(world, "ExitDialog", top);
    Fill(dimmer, Rgba(0, 0, 0, 0.6f));
    engine::RectTransform& box = Rect(world, "Box", dimmer.transform(), {0.5f, 0.5f}, {860.0f, 560.0f});
    Fill(box, Rgba(250, 250, 252));
    Label(world, box.transform(), engine::Texts::Get("host.exit_ask"), 84, ink, {800.0f, 140.0f}, {0.0f, 120.0f});
    // Both buttons are centred on their positions: 330 wide at x -190 and 190, they span -355 to
    // -25 and 25 to 355. That leaves a gap of 50 and stays inside the box, which reaches 430 to
    // each side.
    yesButton = &Button(world, "Yes", box.transform(), {0.5f, 0.5f}, {330.0f, 150.0f}, {-190.0f, -120.0f}, engine::Texts::Get("host.exit_yes"),
                        Rgba(220, 80, 70));
    noButton = &Button(world, "No", box.transform(), {0.5f, 0.5f}, {330.0f, 150.0f}, {190.0f, -120.0f}, engine::Texts::Get("host.exit_no"),
                       Rgba(76, 175, 80));
    exitDialog = &dimmer.entity();

    // Only the top-level parts are switched off. Their children keep their own active flags and
    // reappear with the parent, so one call shows or hides a whole part.
    for (engine::Entity* part : {banner.Get(), video.Get(), interstitial.Get(), moreGames.Get(), exitDialog.Get()})
        part->SetActive(false);
}

void HostOverlay::ShowVideo(bool shown) {
    if (engine::Entity* part = video.Get()) part->SetActive(shown);
}
// May be called when the part is already hidden: starting a video hides the interstitial without
// asking whether it is up.
void HostOverlay::ShowInterstitial(bool shown) {
    if (engine::Entity* part = interstitial.Get()) part->SetActive(shown);
}
void HostOverlay::ShowBanner(bool shown) {
    if (engine::Entity* part = banner.Get()) part->SetActive(shown);
}
void HostOverlay::ShowExitDialog(bool shown) {
    if (engine::Entity* part = exitDialog.Get()) part->SetActive(shown);
}

void HostOverlay::ShowMoreGames(bool shown) {
    if (engine::Entity* part = moreGames.Get()) part->SetActive(shown);
}

// Called every frame while the video runs, with the remaining time rounded up: 4.2 seconds left
// shows 5. The text is formatted only when that number changes, and the initial -1 matches no real
// countdown, so the first call always writes.
void HostOverlay::SetVideoSecondsLeft(int seconds) {
    if (seconds == videoSecondsShown) return;
    videoSecondsShown = seconds;
    if (engine::Text* text = videoCountdown.Get()) text->text = engine::Texts::Format("host.video_countdown", seconds);
}

// Remembers its own number, apart from the video's, so neither countdown can suppress an update of
// the other.
void HostOverlay::SetInterstitialSecondsLeft(int seconds) {
    if (seconds == interstitialSecondsShown) return;
    interstitialSecondsShown = seconds;
    if (engine::Text* text = interstitialCountdown.Get()) text->text = engine::Texts::Format("host.interstitial_countdown", seconds);
}

// Reads the part's own flag, the one the Show methods set; a reference that no longer holds an
// entity counts as not shown.
bool HostOverlay::Shown(const engine::Ref<engine::Entity>& part) { return part && part->activeSelf(); }
bool HostOverlay::videoShown() const { return Shown(video); }
bool HostOverlay::interstitialShown() const { return Shown(interstitial); }
bool HostOverlay::bannerShown() const { return Shown(banner); }
bool HostOverlay::exitDialogShown() const { return Shown(exitDialog); }
bool HostOverlay::moreGamesShown() const { return Shown(moreGames); }

bool HostOverlay::Contains(const engine::Ref<engine::RectTransform>& rect, const Vector2& point) {
    // A button's own flag stays on while its parent is hidden, so the whole hierarchy is checked;
    // otherwise the close button could be hit with no video up.
    return rect && rect->entity().activeInHierarchy() && rect->Contains(point);
}

HostOverlay::Hit HostOverlay::HitAt(const Vector2& screenPoint) const {
    // The dialog lies on top of the video when both are up.
    if (exitDialogShown()) {
        if (Contains(yesButton, screenPoint)) return Hit::exitYes;
        if (Contains(noButton, screenPoint)) return Hit::exitNo;
        // Ends the search even when the point is over the video's close button, so a click beside
        // Yes and No cannot close the video under the dialog.
        return Hit::none;
    }
    // Needs no test for a running video, since Contains refuses a button whose parent is hidden.
    if (Contains(closeButton, screenPoint)) return Hit::closeVideo;
    return Hit::none;
}

} // namespace platform
