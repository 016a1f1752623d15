#include "bench/SlowFsync.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <dlfcn.h>

namespace {
std::atomic<int> extraMilliseconds{0};
} // namespace

// Interposes the C library's fsync for the whole bench binary.
extern "C" int fsync(int descriptor) {
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    const int result = real(descriptor);
    if (const int extra = extraMilliseconds.load()) std::this_thread::sleep_for(std::chrono::milliseconds(extra));
    return result;
}

namespace bench {

SlowFsync::SlowFsync(int milliseconds) { extraMilliseconds = milliseconds; }
SlowFsync::~SlowFsync() { extraMilliseconds = 0; }

} // namespace bench
