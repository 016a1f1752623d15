#include "app/AppOptions.h"
#include "app/Game.h"
#include "app/HeadlessLoop.h"
#include "app/LayoutPrinter.h"
#include "engine/core/Log.h"
#include "platform/sdl/SdlFrontEnd.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto exitCode = app::ParseOptions(argc, argv, options)) return *exitCode;
    if (options.printLayout) return app::PrintLayout(*options.printLayout);

    app::Game game(options);
    int status = 0;
    if (options.headless) {
        app::RunHeadless(game, options.seconds);
    } else {
        platform::SdlFrontEnd frontEnd;
        if (!frontEnd.Open("Tarvik", options.windowWidth, options.windowHeight)) {
            engine::Log::Error("No window could be opened; run with --headless for a run without one");
            status = 1;
        } else {
            frontEnd.Run(game.world(), options.seconds);
            if (!options.screenshot.empty() && !frontEnd.SaveScreenshot(options.screenshot)) status = 1;
        }
    }
    game.SaveSettings();
    return status;
}
