/*
 * Shows each screen of the game at six window sizes, once per language, and collects the texts
 * that overflow, shrink too far or run over an icon. The fixture opens the real font and hands it
 * to the world's services, so the boards and the measuring code share one font. CheckEveryScreen
 * resizes the world, shows a screen, lets a simulated second pass and asks Misfits for a report,
 * which has to come back empty. Misfits fits each visible text, works out where its block lands
 * and tests that rectangle against sibling icons. Without the fonts the whole check is skipped.
 */
#include "tests/game/meta/MetaWorld.h"
#include "tests/text/ChosenLanguage.h"

#include "engine/text/Texts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"
#include "game/cars/CarsCannon.h"
#include "game/scoring/NearMissAnimManager.h"
#include "platform/gl/SdlTtfFont.h"
#include "platform/host/HostOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Tarvik::testing {
namespace {

using Board = BoardManager::Board;
using engine::Language;

struct Shape {
    const char* name;
    int width, height;
};

// The two phone sizes the screenshots are taken at, and the shapes the layout tests use.
const Shape kShapes[] = {{"540x960", 540, 960}, {"540x1200", 540, 1200}, {"19.5:9", 1080, 2340}, {"20:9", 1080, 2400},
                         {"3:4", 1536, 2048},   {"16:9", 1920, 1080}};

// Every board, popup, caption and host window shown one after another with the real fonts of the
// language, and every text on screen laid out as the renderer lays it out: it must fit its box
// without a word cut, stay readable (at least 60% of its own size) and keep off the icons beside it.
class BoardTextsFitTest : private ChosenLanguage, public MetaWorld, public ::testing::WithParamInterface<Language> {
protected:
    // ChosenLanguage is the first base, so it is constructed with the parameter before MetaWorld
    // is built. If the font can't be opened nothing is registered, and CheckEveryScreen skips
    // later by asking isOpen().
    BoardTextsFitTest() : ChosenLanguage(GetParam()) {
        if (!font.OpenFor(GetParam())) return;
        world.services().Set<engine::Font>(&font);
    }
    // This body runs before the font member and the MetaWorld base are destroyed, so the services
    // let go of the pointer while both still exist.
    ~BoardTextsFitTest() override { world.services().Set<engine::Font>(nullptr); }

    // What does not fit, one line per text.
    std::string Misfits() {
        std::vector<engine::Text*> texts;
        world.FindObjectsOfType(texts);
        std::string found;
        for (engine::Text* text : texts) {
            // Boards that are not showing stay in the world with their texts, so hidden, disabled
            // and empty ones are passed over here.
            if (!text->entity().activeInHierarchy() || !text->enabled() || text->text.empty()) continue;
            const engine::RectTransform* rect = text->rectTransform();
            if (!rect || !rect->canvas()) continue;
            const engine::Rect box = rect->ScreenRect();
            const float scale = rect->canvas()->scaleFactor();
            // Font sizes are in canvas units while the box is in pixels: size 40 at a scale of 1.5
            // is compared as 60.
            const int own = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale));
            const engine::TextFit fit =
                engine::TextFit::Fit(font, text->text, own, text->fontStyle, box.width, box.height, text->lineSpacing);
            // Measures the text and size that Fit chose, not the original string. Half a pixel of
            // overrun is allowed for rounding. The 60% floor is integer arithmetic: for an own
            // size of 45 it is 27, so 27 passes and 26 is reported.
            const float width = font.MeasureWidth(fit.text, fit.size, text->fontStyle);
            if (width > box.width + 0.5f || fit.size < own * 6 / 10)
                found += "\n  " + text->entity().name() + " \"" + text->text + "\": " + std::to_string(width) + " px at " +
                         std::to_string(fit.size) + " of " + std::to_string(own) + " in a box " +
                         std::to_string(box.width) + " wide";
            const engine::Rect drawn = Drawn(*text, box, width, LineCount(fit.text) * font.LineHeight(fit.size, text->fontStyle));
            if (const std::string icon = IconUnder(*text, drawn); !icon.empty())
                found += "\n  " + text->entity().name() + " \"" + text->text + "\" runs over the icon " + icon;
        }
        return found;
    }

    static int LineCount(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

    // Where the glyphs go in the box, as the renderer places the block (y from the bottom).
    static engine::Rect Drawn(const engine::Text& text, const engine::Rect& box, float width, float lineHeight) {
        // Alignments count in rows of three from the top left. 0 gives column 0 and row 1 (top, as
        // y grows upwards), 4 gives 0.5 and 0.5 (centre), 8 gives 1 and 0 (bottom right). The
        // lineHeight passed in is already the height of all lines together.
        const int anchor = static_cast<int>(text.alignment);
        const float column = static_cast<float>(anchor % 3) * 0.5f, row = 1.0f - static_cast<float>(anchor / 3) * 0.5f;
        return {box.x + (box.width - width) * column, box.y + (box.height - lineHeight * text.lineSpacing) * row, width,
                lineHeight * text.lineSpacing};
    }

    // The name of an icon beside the text (under the same parent) that its glyphs overlap; an icon
    // that frames the whole text (a ring around a caption) is meant to.
    static std::string IconUnder(const engine::Text& text, const engine::Rect& drawn) {
        const engine::Transform* parent = text.entity().transform().parent();
        if (!parent) return "";
        for (int i = 0; i < parent->childCount(); ++i) {
            const engine::Entity& sibling = parent->GetChild(i)->entity();
            const auto* image = sibling.GetComponent<engine::Image>();
            // A plain image has no icon and may lie behind the text as its background, so only
            // images with an icon count.
            if (!image || image->icon == engine::ImageIcon::none || !sibling.activeInHierarchy()) continue;
            const engine::Rect icon = image->rectTransform()->ScreenRect();
            // Rectangles that merely share an edge count as apart.
            const bool apart = drawn.x + drawn.width <= icon.x || icon.x + icon.width <= drawn.x ||
                               drawn.y + drawn.height <= icon.y || icon.y + icon.height <= drawn.y;
            const bool framed = icon.x <= drawn.x && icon.y <= drawn.y && drawn.x + drawn.width <= icon.x + icon.width &&
                                drawn.y + drawn.height <= icon.y + icon.height;
            if (!apart && !framed) return sibling.name();
        }
        return "";
    }

    void CheckEveryScreen() {
        // GTEST_SKIP returns from this function only. The test body makes no other call, so
        // nothing runs on a world without a font.
        if (!font.isOpen()) GTEST_SKIP() << "the UI fonts are not installed (scripts/setup)";
        FinishLoad();
        StepSeconds(2.0);
        platform::HostOverlay overlay(world);
        // The praise entry below reads its texts through this pointer, so the loaded world has to
        // hold a CarsCannon.
        auto* cannon = world.FindObjectOfType<CarsCannon>();
        const std::vector<std::pair<const char*, std::function<void()>>> screens = {
            {"main menu", [&] { boards->ShowBoard(Board::mainMenu); }},
            {"loading", [&] { boards->ShowBoard(Board::loadingScreen); }},
            {"gameplay, near miss", [&] { boards->ShowBoard(Board::gameplay); NearMissAnimManager::Instance()->ShowNearMiss(); }},
            {"gameplay, every praise", [&] {
                 boards->ShowBoard(Board::gameplay);
                 std::string widest;
                 // Picks the longest praise by bytes, not by pixels; in UTF-8 a Chinese character
                 // usually takes three. Among equals the first one stays. The text is set before
                 // the event is raised.
                 for (const std::string& words : cannon->wowTxts)
                     if (words.size() > widest.size()) widest = words;
                 cannon->wowTxtText->text = widest;
                 cannon->OnPraise.Raise();
             }},
            {"continue popup", [&] { boards->ShowBoard(Board::continueGamePopup); }},
            {"result screen", [&] { boards->ShowBoard(Board::resultScreen); }},
            {"daily bonus", [&] { boards->ShowBoard(Board::dailyBonus); }},
            {"rate me", [&] { boards->ShowBoard(Board::rateMePopup); }},
            {"shop", [&] { shop->Show(); }},
            {"host video", [&] { overlay.ShowVideo(true); overlay.SetVideoSecondsLeft(5); }},
            {"host interstitial, banner, more games", [&] {
                 overlay.ShowInterstitial(true);
                 overlay.SetInterstitialSecondsLeft(3);
                 overlay.ShowBanner(true);
                 overlay.ShowMoreGames(true);
             }},
            {"host exit dialog", [&] { overlay.ShowExitDialog(true); }},
        };
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(shape.name);
            // The same world is resized in place, so each shape also tests that open boards follow
            // a change of screen size.
            world.screen() = {shape.width, shape.height};
            for (const auto& [name, show] : screens) {
                SCOPED_TRACE(name);
                show();
                StepSeconds(1.0);
                // Comparing with an empty string prints the whole list on failure, and the loop
                // goes on to the remaining screens.
                EXPECT_EQ(Misfits(), "");
                // Everything that lies over the boards is closed whichever entry opened it, or it
                // would still be there for the next one. The boards need no closing here: the shop
                // and host entries run with the rate me popup as the last board asked for.
                shop->Hide();
                overlay.ShowVideo(false);
                overlay.ShowInterstitial(false);
                overlay.ShowBanner(false);
                overlay.ShowMoreGames(false);
                overlay.ShowExitDialog(false);
            }
        }
    }

    // The services hold only a pointer to this font, so it has to live as long as the fixture.
    platform::SdlTtfFont font;
};

TEST_P(BoardTextsFitTest, EveryTextFitsItsBoxOnEveryShape) { CheckEveryScreen(); }

INSTANTIATE_TEST_SUITE_P(BothLanguages, BoardTextsFitTest, ::testing::Values(Language::zh, Language::en),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             // The language code becomes the end of the test's name, so a failure
                             // tells which language it belongs to.
                             return std::string(engine::LanguageChoice::Code(info.param));
                         });

} // namespace
} // namespace Tarvik::testing
