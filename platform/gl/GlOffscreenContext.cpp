/*
 * Starts SDL video, sets the GL attributes, then makes the hidden window and its context, each
 * step needing the one before. The destructor undoes the steps that succeeded, in reverse order.
 */
#include "platform/gl/GlOffscreenContext.h"

#include "engine/core/Log.h"
#include "platform/gl/GlRasteriserThreads.h"

#include <SDL.h>

namespace platform {

GlOffscreenContext::~GlOffscreenContext() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string GlOffscreenContext::Open(int width, int height) {
    std::string failure;
    platform::GlRasteriserThreads::MatchAffinity();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = std::string("SDL video does not start: ") + SDL_GetError();
    } else {
        sdlStarted = true;
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        // A failed window leaves the context null too, so this one test covers both failures.
        if (!context) failure = std::string("No OpenGL 3.3 core context: ") + SDL_GetError();
    }
    if (!failure.empty()) engine::Log::Error(failure);
    return failure;
}

} // namespace platform
