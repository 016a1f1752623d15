#pragma once

namespace platform {

// OpenAL reports failures through a sticky error flag rather than return values.
class OpenAlError {
public:
    // Reads and clears the flag; logs "OpenAL <call> failed: <reason>" and returns false when set.
    static bool Check(const char* call);
};

} // namespace platform
