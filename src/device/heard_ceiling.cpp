#include "device/heard_ceiling.h"

#include <algorithm>

namespace rondalin {

namespace {

constexpr std::int64_t kSampleRate = 44100;
constexpr std::int64_t kBytesPerFrame = 4;
constexpr std::int64_t kNsPerSecond = 1'000'000'000;

std::int64_t bytesForNs(std::int64_t ns)
{
    const std::int64_t frames = ns / kNsPerSecond * kSampleRate + ns % kNsPerSecond * kSampleRate / kNsPerSecond;
    return frames * kBytesPerFrame;
}

}  // namespace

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
