/*
 * Hands built SDL events to SdlEvents and checks what the engine's world makes of them. Pointer
 * and key events are followed by a world step before the input is read, since presses and releases
 * are reported per frame. Quit, resize and pause events are checked straight after handling, with
 * no step between. The fixture's screen of 540 by 960 pixels is the base of the expected pointer
 * positions.
 */
#include "engine/core/World.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/host/ApplicationPauseHelper.h"
#include "platform/sdl/SdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

// Keeps the calls in order, so a repeated pause would show up as an extra entry.
class PauseProbe : public engine::Component {
public:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    std::vector<bool> pauses;
};

class SdlEventsTest : public ::testing::Test {
protected:
    SdlEventsTest() {
        world.screen() = {540, 960};
        // The world's services own the store; settings is a borrowed pointer of the concrete type,
        // kept for SaveCount.
        settings = &world.services().Own<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>());
    }

    void Send(const SDL_Event& event) { events.Handle(event, world); }
    void Frame() { world.Step(1.0 / 60.0); }

    // SDL puts SDL_TOUCH_MOUSEID in which when it made the click from a touch; the default 0
    // stands for a real mouse.
    static SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    // SDL gives finger positions as fractions of the window, 0 to 1, where the mouse has pixels.
    static SDL_Event Finger(Uint32 type, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    static SDL_Event Key(bool down, SDL_Keycode key) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        return e;
    }

    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    engine::World world;
    engine::MemorySettingsStore* settings = nullptr;
    SdlEvents events;
};

// The game reads pixels with y from the bottom; SDL gives y from the top.
TEST_F(SdlEventsTest, MouseIsTheFingerWithYFromTheBottom) {
    Send(MouseButton(true, 100, 900));
    Frame();
    EXPECT_TRUE(world.input().GetMouseButtonDown(0));
    // The height less SDL's y: 960 - 900 = 60.
    EXPECT_EQ(world.input().mousePosition(), glm::vec2(100.0f, 60.0f));

    Send(MouseButton(false, 100, 900));
    Frame();
    EXPECT_TRUE(world.input().GetMouseButtonUp(0));
    EXPECT_FALSE(world.input().GetMouseButton(0));
}

// A touch arrives both as a finger and as a synthetic mouse click; one of them must be dropped.
TEST_F(SdlEventsTest, ATouchCountsOnce) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool counts;
    };
    const Case cases[] = {
        {"mouse made from a touch", MouseButton(true, 10, 10, SDL_TOUCH_MOUSEID), false},
        {"finger made from the mouse", Finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), false},
        {"real finger", Finger(SDL_FINGERDOWN, 0.5f, 0.25f), true},
        {"real mouse", MouseButton(true, 10, 10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case, so a press counted in one can't still be held in the next.
        engine::World w;
        w.screen() = {540, 960};
        SdlEvents fresh;
        fresh.Handle(c.event, w);
        w.Step(1.0 / 60.0);
        EXPECT_EQ(w.input().GetMouseButtonDown(0), c.counts);
    }
}

TEST_F(SdlEventsTest, FingerPositionIsScaledToPixels) {
    Send(Finger(SDL_FINGERDOWN, 0.5f, 0.25f));
    Frame();
    // 0.5 * 540 = 270 across; a quarter down from the top leaves 0.75 * 960 = 720 from the bottom.
    EXPECT_EQ(world.input().mousePosition(), glm::vec2(270.0f, 720.0f));
}

TEST_F(SdlEventsTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Send(Key(true, key));
        Frame();
        EXPECT_TRUE(world.input().GetKeyDown(engine::KeyCode::escape));
        // The release comes before the next key, which needs escape to be up for a new down edge.
        Send(Key(false, key));
        Frame();
        EXPECT_TRUE(world.input().GetKeyUp(engine::KeyCode::escape));
    }
    Send(Key(true, SDLK_a));
    Frame();
    EXPECT_FALSE(world.input().GetKey(engine::KeyCode::escape));
}

TEST_F(SdlEventsTest, ClosingTheWindowQuits) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(world.quitRequested());
}

// Going to the background tells the game once and saves what the player has.
TEST_F(SdlEventsTest, MinimisingPausesOnceAndSaves) {
    auto& probe = world.CreateEntity("probe").AddComponent<PauseProbe>();
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    // The second minimise adds no entry, and the single save shows that restoring doesn't save
    // again.
    EXPECT_EQ(probe.pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(settings->SaveCount(), 1);
}

// The window's focus and minimise events reach the game's one paused flag, once per change.
TEST_F(SdlEventsTest, FocusAndMinimiseFeedThePausedFlag) {
    using Utils::ApplicationPauseHelper;
    // The flag is static and outlives a test, so it is set to a known value first.
    ApplicationPauseHelper::SetPaused(false);
    world.CreateEntity("pause").AddComponent<ApplicationPauseHelper>();
    Frame();
    std::vector<bool> raised;
    // Joined after the reset and the first frame, so raised holds just what the window events
    // cause.
    const engine::ListenerId id =
        ApplicationPauseHelper::ApplicationPausedEvent.Join([&raised](bool paused) { raised.push_back(paused); });
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(ApplicationPauseHelper::IsApplicationPaused());
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    // The event is static too, and the listener refers to the local raised, so it has to leave
    // before the test returns.
    ApplicationPauseHelper::ApplicationPausedEvent.Leave(id);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ApplicationPauseHelper::IsApplicationPaused());
}

TEST_F(SdlEventsTest, ResizingUpdatesTheScreen) {
    // For a size change SDL carries the width in data1 and the height in data2.
    SDL_Event e = Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    e.window.data1 = 720;
    e.window.data2 = 1280;
    Send(e);
    EXPECT_EQ(world.screen().width, 720);
    EXPECT_EQ(world.screen().height, 1280);
}

} // namespace
} // namespace platform
