#pragma once

#include <cstdint>

namespace rondalin {

// The most of a stream that can have been heard: never more than was handed to the device,
// and, from any moment on, never more than was handed over by then plus the time spent
// playing since. The second half is what keeps a sound server's clock honest after a dry
// spell, when a refill arrives all at once but is heard at the normal pace. Times are play
// time in nanoseconds: a clock that stands still while paused.
class HeardCeiling {
public:
    // `handed` bytes had been handed over by play time `playNs`.
    void observe(std::int64_t handed, std::int64_t playNs);
    // The ceiling at play time `playNs`, with `handed` bytes handed over by then.
    std::int64_t at(std::int64_t handed, std::int64_t playNs) const;

private:
    std::int64_t m_base = 0;
    std::int64_t m_sinceNs = 0;
};

}  // namespace rondalin
