/*
 * Turns a pending OpenAL error into a log line and a bool. Check right after the call named, or an
 * earlier error is blamed on it.
 */
#include "platform/openal/OpenAlError.h"

#include "engine/core/Log.h"

#include <AL/al.h>

#include <string>

namespace platform {

bool OpenAlError::Check(const char* call) {
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return true;
    const ALchar* reason = alGetString(error);
    engine::Log::Error(std::string("OpenAL ") + call +
                       " failed: " + (reason ? reason : "error " + std::to_string(error)));
    return false;
}

} // namespace platform
