// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/audio/heard_clock.h"

#include <algorithm>

#include "device/audio/audio_output.h"

namespace rondalin {

void HeardClock::restart(std::int64_t now)
{
    m_anchor = {};
    m_heard = 0;
    m_heardAt = now;
    m_moving = false;
}

std::int64_t HeardClock::count(std::int64_t now, std::int64_t written)
{
    if (!m_anchor.valid)
        return m_heard;
    const std::int64_t cap = std::min(written, m_anchor.playing ? written : m_anchor.taken);
    const std::int64_t counted = m_anchor.heard + bytesForNs(std::max<std::int64_t>(0, now - m_anchor.at));
    m_heard = std::max(m_heard, std::min(counted, cap));
    m_heardAt = now;
    m_moving = m_heard < cap;
    return m_heard;
}

void HeardClock::anchor(std::int64_t now, const ServerTiming &timing)
{
    // The server measured before it answered: the reply took about transportNs to come.
    const std::int64_t latency = bytesForNs(std::clamp<std::int64_t>(timing.sinkLatencyNs, 0, 60'000'000'000));
    const std::int64_t travelled = bytesForNs(std::clamp<std::int64_t>(timing.transportNs, 0, 1'000'000'000));
    m_anchor.valid = true;
    m_anchor.at = now;
    m_anchor.taken = timing.taken;
    m_anchor.heard = std::max<std::int64_t>(0, timing.taken - latency + travelled);
    m_anchor.playing = timing.playing;
}

void HeardClock::markDry(std::int64_t written)
{
    if (m_anchor.valid) {
        m_anchor.playing = false;
        m_anchor.taken = written;
    }
}

void HeardClock::pause()
{
    m_moving = false;
    m_anchor = {};
}

void HeardClock::carryForward(std::int64_t now, std::int64_t written)
{
    if (m_moving)
        m_heard = std::min(written, m_heard + bytesForNs(now - m_heardAt));
    m_moving = false;
    m_anchor = {};
}

bool HeardClock::wantsTiming(std::int64_t now, std::int64_t refreshNs) const
{
    return !m_anchor.valid || !m_anchor.playing || now - m_anchor.at >= refreshNs;
}

}  // namespace rondalin
