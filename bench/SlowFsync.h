#pragma once

namespace bench {

// Makes every fsync of this process take at least `milliseconds` longer while on, as a phone's flash
// may; the real fsync still runs. The bench defines fsync itself, so the engine's writes go through it.
class SlowFsync {
public:
    explicit SlowFsync(int milliseconds);
    ~SlowFsync();
    SlowFsync(const SlowFsync&) = delete;
    SlowFsync& operator=(const SlowFsync&) = delete;
};

} // namespace bench
