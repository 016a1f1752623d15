/*
 * Puts the main scene into windows of different shapes and checks where things land on the screen
 * and what a press on them does. The tests set the screen size, show a board, step until its slide
 * has ended and then read screen rectangles; reading sooner would measure a board in motion. In
 * these rectangles y grows upwards, so a larger y is higher on the screen. A scripted host stands
 * in for the platform and decides whether a video is available.
 */
#include "tests/game/meta/MetaWorld.h"
#include "tests/text/ChosenLanguage.h"

#include "engine/host/ScriptedHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cars/CarsCannon.h"
#include "game/host/SDK.h"
#include "game/scoring/NearMissAnimManager.h"
#include "game/ui/BoardAnim.h"
#include "game/ui/GuiRectAnim.h"
#include "game/widgets/GuiSwitch.h"

#include <string>
#include <vector>

namespace Tarvik::testing {
namespace {

using Board = BoardManager::Board;

struct Shape {
    const char* name;
    int width, height;
};

// Phones of 9:16, 19.5:9 and 20:9, a tablet, a square window and a landscape one.
const Shape kShapes[] = {
    {"9:16", 1080, 1920}, {"19.5:9", 1080, 2340}, {"20:9", 1080, 2400},
    {"3:4", 1536, 2048},  {"1:1", 1200, 1200},    {"16:9", 1920, 1080},
};

class ScreenShapesTest : public MetaWorld {
protected:
    ScreenShapesTest() {
        // The world's services own the host, and the fixture keeps a plain pointer for changing
        // its answers later. The cast is sound because the object handed over on the next line is
        // a ScriptedHost.
        host = &static_cast<engine::ScriptedHost&>(
            world.services().Own<engine::HostBridge>(std::make_unique<engine::ScriptedHost>()));
        host->SetBool("getVideoFlag", true); // the coins-for-video button shows
    }

    void ShowMainMenuAt(const Shape& shape) {
        world.screen() = {shape.width, shape.height};
        // A press on the open screen starts a run, so the flag is cleared before the menu is shown
        // again.
        game->gameIsRunning = false;
        boards->ShowBoard(Board::mainMenu);
        StepSeconds(1.0); // slid in
    }
    engine::Rect RectOf(const std::string& name) {
        engine::Button* button = ButtonNamed(name);
        EXPECT_NE(button, nullptr) << name;
        // A missing or inactive button fails the expectation and yields an empty rectangle, so the
        // test goes on without using a null pointer.
        return button ? button->entity().GetComponent<engine::RectTransform>()->ScreenRect() : engine::Rect{};
    }
    void HoldAt(engine::Vector2 at) {
        Press(at.x, at.y);
        Step(3); // held: the menu's zones are checked on every frame
        world.input().ReportPointer(false, at);
        // Lets the release be handled before the caller looks at the result.
        Step();
    }

    // A window turned from portrait to landscape and back, and made taller: on every board each thing
    // drawn lies on the screen whole or wholly off it, as a fresh start at that shape puts it (no
    // banner parked at the old shape's edge, no panel sliding to where the top used to be).
    void CheckEveryBoardWholeAfterResizes() {
        // The size is set before the load ends, so the first layout is portrait and the first
        // shape below is a real turn.
        world.screen() = {540, 960};
        FinishLoad();
        StepSeconds(2.0);
        // The praise of a cleared platform came and went: its words stay on it where it waits.
        auto* cannon = world.FindObjectOfType<CarsCannon>();
        // Texts that are empty are skipped by the check below, so the praise needs words to be
        // noticed where it waits.
        cannon->wowTxtText->text = cannon->wowTxts[0];
        cannon->OnPraise.Raise();
        StepSeconds(1.0);
        cannon->OnPraiseOver.Raise();
        StepSeconds(1.0);
        // Returns the names of the graphics that are cut by an edge of the screen. An empty string
        // means none, and a failure prints the culprits.
        auto straddlers = [&] {
            const float width = static_cast<float>(world.screen().width), height = static_cast<float>(world.screen().height);
            std::vector<engine::Graphic*> graphics;
            world.FindObjectsOfType(graphics);
            std::string found;
            for (engine::Graphic* graphic : graphics) {
                // Things that are hidden, disabled or almost fully transparent can't be seen, so
                // their place does not matter.
                if (!graphic->entity().activeInHierarchy() || !graphic->enabled() || graphic->color.a < 0.02f) continue;
                if (const auto* text = dynamic_cast<engine::Text*>(graphic); text && text->text.empty()) continue;
                const engine::RectTransform* rect = graphic->rectTransform();
                if (!rect) continue;
                const engine::Rect box = rect->ScreenRect();
                // One pixel of slack absorbs rounding. On a screen 540 wide, a box from -0.5 to
                // 540.5 is still inside, while one from 500 to 560 is neither inside nor off and
                // is reported.
                const bool inside = box.x >= -1.0f && box.y >= -1.0f && box.x + box.width <= width + 1.0f &&
                                    box.y + box.height <= height + 1.0f;
                const bool off = box.x >= width || box.y >= height || box.x + box.width <= 0.0f || box.y + box.height <= 0.0f;
                if (!inside && !off) found += " " + graphic->entity().name();
            }
            return found;
        };
        // Each shape differs from the one before, so every round is a resize: portrait to
        // landscape, back, taller, landscape and back again.
        const Shape shapes[] = {{"16:9", 960, 540}, {"9:16", 540, 960}, {"19.5:9", 540, 1170}, {"16:9", 960, 540}, {"9:16", 540, 960}};
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(shape.name);
            world.screen() = {shape.width, shape.height};
            StepSeconds(1.0);
            // Checked before another board is shown. The menu was already up when the size
            // changed, so the resize alone has to move its parts.
            EXPECT_EQ(straddlers(), "") << "the main menu as it was";
            EXPECT_FALSE(cannon->wowTxtText->entity().activeInHierarchy()) << "the praise waits unseen";
            for (Board board : {Board::gameplay, Board::continueGamePopup, Board::resultScreen, Board::dailyBonus, Board::shop}) {
                SCOPED_TRACE(static_cast<int>(board));
                // The shop opens and closes through its own manager, unlike the other boards.
                if (board == Board::shop)
                    shop->Show();
                else
                    boards->ShowBoard(board);
                StepSeconds(2.5);
                EXPECT_EQ(straddlers(), "");
            }
            shop->Hide();
            // The next round expects to find the main menu up when it resizes.
            boards->ShowBoard(Board::mainMenu);
            StepSeconds(2.5);
        }
    }

    engine::ScriptedHost* host = nullptr;
};

TEST_F(ScreenShapesTest, APressOnAMainMenuButtonIsTheButtonsOnEveryShape) {
    FinishLoad();
    const char* buttons[] = {"SoundSwitch", "VibrationSwitch", "ShopButton", "OppoMoreGame", "GetCoinsAdButton"};
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ShowMainMenuAt(shape);
        HoldAt({shape.width * 0.5f, shape.height * 0.5f});
        // Proves that a press can start a run at this shape. Without it, the checks below that no
        // run started would mean little.
        ASSERT_TRUE(game->gameIsRunning) << "the middle of the screen starts the run";
        for (const char* name : buttons) {
            SCOPED_TRACE(name);
            ShowMainMenuAt(shape);
            // Where the button is not active it is switched on by hand, as RectOf and ButtonNamed
            // find active buttons alone.
            if (engine::Button* more = ButtonNamed("OppoMoreGame"); !more)
                world.FindObjectOfType<SDK>()->OppoMoreGame->SetActive(true); // the channel that has it
            const engine::Rect box = RectOf(name);
            const engine::Vector2 c = box.center();
            // The outer points lie 2 pixels inside the edges, so rounding can't put them outside.
            // A box 100 wide is pressed 48 to each side of its centre.
            const float dx = box.width * 0.5f - 2.0f, dy = box.height * 0.5f - 2.0f;
            const engine::Vector2 points[] = {c, {c.x - dx, c.y}, {c.x + dx, c.y}, {c.x, c.y - dy}, {c.x, c.y + dy}};
            for (const engine::Vector2& at : points) {
                // The press before may have flipped a switch or opened the shop, so each point
                // starts from a fresh menu.
                ShowMainMenuAt(shape);
                int clicks = 0;
                engine::Button* button = ButtonNamed(name);
                const auto listener = button->onClick.Join([&clicks] { ++clicks; });
                HoldAt(at);
                // The listener holds a reference to the local counter, so it must leave before the
                // counter goes out of scope.
                button->onClick.Leave(listener);
                EXPECT_FALSE(game->gameIsRunning) << "at " << at.x << "," << at.y;
                // Exactly one click is wanted: none means the press was lost, two that it was
                // handled twice.
                EXPECT_EQ(clicks, 1) << "at " << at.x << "," << at.y;
                if (boards->CurrentBoardIs(Board::shop)) shop->Hide();
            }
        }
    }
}

TEST_F(ScreenShapesTest, TheCoinsForVideoButtonShowsOnlyWhileTheHostHasAVideo) {
    FinishLoad();
    ShowMainMenuAt(kShapes[0]);
    ASSERT_NE(game->getCoinsAdButton.Get(), nullptr);
    EXPECT_TRUE(game->getCoinsAdButton->activeSelf());
    const int before = Wallet().coinsValue;
    Tap("GetCoinsAdButton");
    EXPECT_EQ(host->CountSends(5), 1) << "a rewarded video was asked for";
    // Called by hand in place of the host's answer that the video was watched; the coins are
    // checked after it.
    SDK::instance->RewardVideo("1");
    EXPECT_EQ(Wallet().coinsValue, before + ShopManager::videoCoins);

    // A changed answer from the host shows up when the button is refreshed directly and again when
    // the menu is shown, and both ways are tried.
    host->SetBool("getVideoFlag", false);
    game->enableAdButton();
    EXPECT_FALSE(game->getCoinsAdButton->activeSelf());
    ShowMainMenuAt(kShapes[0]);
    EXPECT_FALSE(game->getCoinsAdButton->activeSelf());
    host->SetBool("getVideoFlag", true);
    ShowMainMenuAt(kShapes[0]);
    EXPECT_TRUE(game->getCoinsAdButton->activeSelf()) << "asked again each time the menu shows";
}

// A swipe across the shop's row that starts on an owned car's slot moves the row; the car's
// switch stays as it was and nothing is stored.
TEST_F(ScreenShapesTest, ASwipeStartingOnAnOwnedCarLeavesItsSwitch) {
    FinishLoad();
    world.screen() = {540, 960};
    StepSeconds(2.0);
    shop->Show();
    StepSeconds(0.5);
    GuiSwitch& toggle = *shop->shopSwitches[0];
    // The switch has to start on, otherwise the checks at the end could not tell a swipe from a
    // tap.
    ASSERT_TRUE(toggle.switchEnabled);
    const engine::Vector2 start = Finger::CentreOf(*ButtonNamed("Slot0")->entity().GetComponent<engine::RectTransform>());
    Press(start.x, start.y);
    Step();
    // Moves 20 pixels a frame, 200 in all, and the next loop comes back the same way to offset 0.
    // Press and release then share one point, so a check that compared just those two would take
    // the swipe for a tap.
    for (int step = 1; step <= 10; ++step) {
        world.input().ReportPointerPosition({start.x + 20.0f * static_cast<float>(step), start.y});
        Step();
    }
    for (int step = 9; step >= 0; --step) {
        world.input().ReportPointerPosition({start.x + 20.0f * static_cast<float>(step), start.y});
        Step();
    }
    world.input().ReportPointer(false, start);
    StepSeconds(0.5);
    EXPECT_TRUE(toggle.switchEnabled);
    // The default of 1 lets a key that was never written pass as well.
    EXPECT_EQ(Store().GetInt(ShopManager::SwitchKey(0), 1), 1) << "not stored off";
}

// Only the current page of the shop is on screen, however wide the window.
TEST_F(ScreenShapesTest, TheShopShowsOnlyItsCurrentPage) {
    FinishLoad();
    StepSeconds(2.0);
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        world.screen() = {shape.width, shape.height};
        if (!boards->CurrentBoardIs(Board::shop)) shop->Show();
        for (float factor : {0.0f, 1.0f / 3.0f}) {
            shop->slider.currentLerpFactor = factor;
            // Set together with the factor, so that the current position and the snap position
            // agree while the frames run.
            shop->slider.currentLerpFactorSnapPos = factor;
            StepSeconds(0.6);
            // Rounds to the nearest page, with four pages at thirds: a factor of 1/3 gives 1 +
            // 0.5, cut to page 1.
            const int current = static_cast<int>(factor * 3.0f + 0.5f);
            for (int page = 0; page < 4; ++page) {
                engine::Transform& rect = *shop->slider.trans->GetChild(page);
                const engine::Rect box = rect.entity().GetComponent<engine::RectTransform>()->ScreenRect();
                // Both comparisons are strict, so a page that merely touches the edge of the
                // screen counts as out of view.
                const bool inView = box.x < static_cast<float>(shape.width) && box.x + box.width > 0.0f;
                EXPECT_EQ(inView, page == current) << "page " << page << " with page " << current << " current";
            }
        }
    }
}

// The wallet and the title of the main menu do not overlap, nor do the top badges leave the band
// where a touch starts nothing.
TEST_F(ScreenShapesTest, TheMainMenuTopStaysApartOnEveryShape) {
    FinishLoad();
    auto rectNamed = [&](const std::string& path) {
        if (engine::Transform* found = boards->boards[0]->transform().Find(path))
            return found->entity().GetComponent<engine::RectTransform>()->ScreenRect();
        // A wrong path is recorded as a failure and gives an empty rectangle, so the remaining
        // checks still run.
        ADD_FAILURE() << path;
        return engine::Rect{};
    };
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ShowMainMenuAt(shape);
        const engine::Rect title = rectNamed("Title");
        const engine::Rect wallet = rectNamed("CoinsValue");
        EXPECT_GE(wallet.y, title.y + title.height) << "the wallet lies above the title";
        for (const char* badge : {"LianXiHolder", "OppoMoreGameHolder", "SoundSwitch"}) {
            const engine::Rect box = rectNamed(badge);
            // The lower edge of a badge must be in the top fifth of the screen: at a height of
            // 1920, at 1536 or above.
            EXPECT_GE(box.y, 0.8f * static_cast<float>(shape.height)) << badge;
        }
    }
}

// Over the result screen the daily-bonus card hides the panels beneath it whole (no strips of
// them above and below) and its claim button keeps clear of the next-level button.
TEST_F(ScreenShapesTest, TheDailyBonusOverTheResultScreenCoversItsPanelsAndClearsItsButtons) {
    FinishLoad();
    StepSeconds(2.0);
    auto rectOf = [&](Board board, const std::string& path) {
        // The list of boards is indexed by the value of the enum, so the two must keep the same
        // order.
        engine::Transform* found = boards->boards[static_cast<size_t>(board)]->transform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found ? found->entity().GetComponent<engine::RectTransform>()->ScreenRect() : engine::Rect{};
    };
    auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    };
    // Rectangles that share an edge count as apart.
    auto apart = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        world.screen() = {shape.width, shape.height};
        // The order matters: the result screen is shown and settled first, so that the bonus opens
        // over it.
        boards->ShowBoard(Board::resultScreen);
        StepSeconds(1.0);
        boards->ShowBoard(Board::dailyBonus);
        StepSeconds(1.0);
        const engine::Rect card = rectOf(Board::dailyBonus, "Card");
        EXPECT_TRUE(inside(rectOf(Board::resultScreen, "ScorePanel"), card));
        EXPECT_TRUE(inside(rectOf(Board::resultScreen, "StatsPanel"), card));
        const engine::Rect claim = rectOf(Board::dailyBonus, "GetPanel/GetButton");
        EXPECT_TRUE(apart(claim, rectOf(Board::resultScreen, "NextButton")));
        // The claim button sits outside the card, so covering the panels doesn't settle whether it
        // clears the next-level button.
        EXPECT_TRUE(apart(claim, card));
        boards->ShowBoard(Board::mainMenu);
        StepSeconds(1.0);
    }
}

TEST_F(ScreenShapesTest, AfterAResizeEveryBoardLiesOnTheScreenWhole) { CheckEveryBoardWholeAfterResizes(); }

// The same in English: the longer words change no box.
class EnglishScreenShapesTest : private ChosenLanguage, public ScreenShapesTest {
protected:
    // ChosenLanguage is the first base, so the language is set before the scene is built and
    // outlives it. With the bases swapped, the scene would be built before English was chosen.
    EnglishScreenShapesTest() : ChosenLanguage(engine::Language::en) {}
};

TEST_F(EnglishScreenShapesTest, AfterAResizeEveryBoardLiesOnTheScreenWhole) { CheckEveryBoardWholeAfterResizes(); }

// In windows wider than a phone the near-miss caption flies up the middle clear of the run's wallet.
TEST_F(ScreenShapesTest, TheNearMissCaptionKeepsClearOfTheWalletInWideWindows) {
    FinishLoad();
    StepSeconds(2.0);
    engine::Transform& gameplay = boards->boards[static_cast<size_t>(Board::gameplay)]->transform();
    for (const Shape& shape : {Shape{"16:9", 960, 540}, Shape{"1:1", 1200, 1200}}) {
        SCOPED_TRACE(shape.name);
        world.screen() = {shape.width, shape.height};
        boards->ShowBoard(Board::gameplay);
        StepSeconds(1.0);
        const engine::Rect wallet = gameplay.Find("CoinsValue")->entity().GetComponent<engine::RectTransform>()->ScreenRect();
        NearMissAnimManager::Instance()->ShowNearMiss();
        int seen = 0;
        // Looks at the caption in each of 300 frames, as it could cross the wallet on its way and
        // still end clear of it.
        for (int frame = 0; frame < 300; ++frame) {
            Step();
            for (int i = 0; i < gameplay.childCount(); ++i) {
                engine::Entity& child = gameplay.GetChild(i)->entity();
                // rfind with position 0 matches at the start of the name alone, so captions with
                // something added after the prefix count too.
                if (child.name().rfind("NearMissTxt", 0) != 0 || !child.activeSelf()) continue;
                ++seen;
                const engine::Rect caption = child.GetComponent<engine::RectTransform>()->ScreenRect();
                const bool apart = caption.x + caption.width <= wallet.x || wallet.x + wallet.width <= caption.x ||
                                   caption.y + caption.height <= wallet.y || wallet.y + wallet.height <= caption.y;
                // Fatal, so the first overlapping frame ends the test and the same overlap is not
                // reported again for the frames after it.
                ASSERT_TRUE(apart) << "frame " << frame;
            }
        }
        // Without a caption seen, the loop would have checked nothing.
        EXPECT_GT(seen, 0);
        boards->ShowBoard(Board::mainMenu);
        StepSeconds(1.0);
    }
}

} // namespace
} // namespace Tarvik::testing
