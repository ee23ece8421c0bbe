// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/audio/replay_source.h"

#include <algorithm>

namespace rondalin {

void ReplaySource::reset(PcmSource &source)
{
    m_source = &source;
    m_again.clear();
}

void ReplaySource::rewind(std::vector<std::byte> bytes)
{
    // They go in front: whatever is still queued comes later in the play than these bytes.
    m_again.insert(m_again.begin(), bytes.begin(), bytes.end());
}

std::size_t ReplaySource::pull(std::span<std::byte> out)
{
    const std::size_t again = std::min(out.size(), m_again.size());
    std::copy_n(m_again.begin(), again, out.begin());
    m_again.erase(m_again.begin(), m_again.begin() + std::ptrdiff_t(again));
    if (again == out.size() || !m_source)
        return again;
    return again + m_source->pull(out.subspan(again));
}

bool ReplaySource::exhausted() const
{
    return m_again.empty() && (!m_source || m_source->exhausted());
}

}  // namespace rondalin
