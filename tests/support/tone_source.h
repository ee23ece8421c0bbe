// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "device/audio/audio_output.h"

namespace rondalin::testing {

// A stretch of a tone (or of silence, at 0 Hz) in frames of 44.1 kHz stereo.
struct ToneSpan {
    double frequency = 0;
    std::int64_t frames = 0;
};

// A PcmSource that plays a fixed sequence of sine tones, the same on both channels, and can
// be told to run dry for a while, like a reader waiting for a drive. An output may pull on a
// thread of its own while the test looks on from the window's.
class ToneSource : public PcmSource {
public:
    using Clock = std::chrono::steady_clock;

    explicit ToneSource(std::vector<ToneSpan> spans, double amplitude = 0.5);

    std::size_t pull(std::span<std::byte> out) override;
    bool exhausted() const override { return m_position.load() >= m_total; }
    // Goes back over what was pulled, as the device's play reads the disc again.
    bool rewind(std::int64_t bytes) override;
    std::int64_t rewoundBytes() const { return m_rewound.load(); }

    // Once `frame` frames have been pulled, gives nothing for `duration` of wall time.
    void stallAt(std::int64_t frame, std::chrono::milliseconds duration);
    // Gives at most `bytes` per pull, any count, not only whole frames.
    void limitPull(std::size_t bytes) { m_maxPull = bytes; }

    std::int64_t totalBytes() const { return m_total; }
    std::int64_t pulledBytes() const { return m_position.load(); }
    int pullCount() const { return m_pulls.load(); }
    // When the stall began and ended, once it has.
    std::optional<Clock::time_point> stallBegan() const;
    std::optional<Clock::time_point> stallEnded() const;

    // The 16-bit value of frame `frame`, as pulled.
    std::int16_t sampleAt(std::int64_t frame) const;

private:
    std::vector<ToneSpan> m_spans;
    double m_amplitude;
    std::int64_t m_total = 0;
    std::atomic<std::int64_t> m_position{0};  // bytes
    std::size_t m_maxPull = 0;                // 0: no limit
    std::atomic<int> m_pulls{0};
    std::atomic<std::int64_t> m_rewound{0};
    mutable std::mutex m_stallMutex;  // guards the stall's times
    std::optional<std::int64_t> m_stallAtByte;
    std::chrono::milliseconds m_stallFor{0};
    std::optional<Clock::time_point> m_stallBegan;
    std::optional<Clock::time_point> m_stallEnded;
};

}  // namespace rondalin::testing
