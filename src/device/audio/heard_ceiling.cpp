#include "device/audio/heard_ceiling.h"

#include <algorithm>

#include "device/audio/audio_output.h"

namespace rondalin {

void HeardCeiling::observe(std::int64_t handed, std::int64_t playNs)
{
    // Both bounds grow at the pace of play from here on, so the lower one stays the lower.
    if (handed < m_base + bytesForNs(playNs - m_sinceNs)) {
        m_base = handed;
        m_sinceNs = playNs;
    }
}

std::int64_t HeardCeiling::at(std::int64_t handed, std::int64_t playNs) const
{
    return std::min(handed, m_base + bytesForNs(playNs - m_sinceNs));
}

}  // namespace rondalin
