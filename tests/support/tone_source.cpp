// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/tone_source.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "support/goertzel.h"

namespace rondalin::testing {

ToneSource::ToneSource(std::vector<ToneSpan> spans, double amplitude)
    : m_spans(std::move(spans)), m_amplitude(amplitude)
{
    // A frame is two channels of two bytes, so 44100 frames make 176400 bytes.
    for (const auto &s : m_spans)
        m_total += s.frames * 4;
}

void ToneSource::stallAt(std::int64_t frame, std::chrono::milliseconds duration)
{
    m_stallAtByte = frame * 4;
    m_stallFor = duration;
}

std::int16_t ToneSource::sampleAt(std::int64_t frame) const
{
    std::int64_t start = 0;
    for (const auto &s : m_spans) {
        if (frame < start + s.frames) {
            // Time counts from the start of the span, so each tone begins at phase zero.
            const double t = double(frame - start) / kToneSampleRate;
            const double v = m_amplitude * std::sin(2 * std::numbers::pi * s.frequency * t);
            return static_cast<std::int16_t>(std::lround(v * 32767));
        }
        start += s.frames;
    }
    return 0;
}

std::optional<ToneSource::Clock::time_point> ToneSource::stallBegan() const
{
    const std::lock_guard lock(m_stallMutex);
    return m_stallBegan;
}

std::optional<ToneSource::Clock::time_point> ToneSource::stallEnded() const
{
    const std::lock_guard lock(m_stallMutex);
    return m_stallEnded;
}

bool ToneSource::rewind(std::int64_t bytes)
{
    const std::int64_t position = m_position.load();
    std::int64_t back = std::clamp<std::int64_t>(bytes, 0, position);
    back += (position - back) % 4;  // back to a whole frame
    m_position.store(position - back);
    m_rewound += back;
    return true;
}

std::size_t ToneSource::pull(std::span<std::byte> out)
{
    ++m_pulls;
    const std::int64_t position = m_position.load();
    std::int64_t end = std::min<std::int64_t>(m_total, position + std::int64_t(out.size()));
    if (m_maxPull > 0)
        end = std::min<std::int64_t>(end, position + std::int64_t(m_maxPull));

    const std::lock_guard lock(m_stallMutex);
    if (m_stallAtByte && !m_stallEnded) {
        // The stall begins with the first pull that reaches its point and ends with the first pull
        // after the duration has passed, so both times depend on when the output pulls.
        if (position >= *m_stallAtByte) {
            const auto now = Clock::now();
            if (!m_stallBegan)
                m_stallBegan = now;
            if (now - *m_stallBegan < m_stallFor)
                return 0;
            m_stallEnded = now;
        } else {
            // Stops exactly at the stall point, so the next pull starts the stall.
            end = std::min(end, *m_stallAtByte);
        }
    }

    const std::int64_t count = end - position;
    std::int64_t frame = -1;
    std::uint16_t value = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t at = position + i;
        // A pull may begin inside a frame: byte 6 is in frame 1. The sample is computed once per
        // frame, as both channels share it.
        if (at / 4 != frame) {
            frame = at / 4;
            value = static_cast<std::uint16_t>(sampleAt(frame));
        }
        // Low byte first: even byte positions take the low half, odd ones the high half.
        out[static_cast<std::size_t>(i)] = std::byte(at % 2 == 0 ? value & 0xff : value >> 8);
    }
    m_position = end;
    return static_cast<std::size_t>(count);
}

}  // namespace rondalin::testing
