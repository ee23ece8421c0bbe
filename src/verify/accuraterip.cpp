// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/accuraterip.h"

#include <algorithm>
#include <cstdio>

namespace rondalin {

namespace {

constexpr std::uint32_t kSkippedAtStart = 2939;
constexpr std::uint32_t kSkippedAtEnd = 2940;
constexpr std::size_t kHeaderBytes = 13;
constexpr std::size_t kEntryBytes = 9;

std::uint32_t littleEndian32(std::span<const std::byte> bytes)
{
    return std::to_integer<std::uint32_t>(bytes[0]) | std::to_integer<std::uint32_t>(bytes[1]) << 8 |
           std::to_integer<std::uint32_t>(bytes[2]) << 16 | std::to_integer<std::uint32_t>(bytes[3]) << 24;
}

std::uint32_t digitSum(std::uint32_t value)
{
    std::uint32_t sum = 0;
    for (; value > 0; value /= 10)
        sum += value % 10;
    return sum;
}

bool sameDisc(const AccurateRipBlock &block, const AccurateRipDiscId &id)
{
    return block.id == id && block.tracks.size() == static_cast<std::size_t>(id.audioTracks);
}

}  // namespace

CountedSamples countedSamplesOf(const AudioTrackSpan &track)
{
    const auto samples = static_cast<std::uint32_t>(std::max(track.sectors(), 0)) * kSamplesPerSector;
    CountedSamples counted{1, samples};
    if (track.first)
        counted.from = kSkippedAtStart + 1;
    if (track.last)
        counted.to = samples > kSkippedAtEnd ? samples - kSkippedAtEnd : 0;
    return counted;
}

AccurateRipSums accurateRipSums(std::span<const std::uint32_t> samples, std::uint32_t firstMultiplier,
                                CountedSamples counted)
{
    AccurateRipSums sums;
    std::uint32_t high = 0;
    std::uint64_t multiplier = firstMultiplier;
    const std::uint64_t last = std::uint64_t{firstMultiplier} + samples.size() - 1;
    if (!samples.empty() && firstMultiplier >= counted.from && last <= counted.to) {
        // Every sample counts (all but the disc's first and last few sectors): a loop the
        // compiler can vectorise.
        std::uint32_t low = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::uint64_t product = std::uint64_t{samples[i]} * (multiplier + i);
            low += static_cast<std::uint32_t>(product);
            high += static_cast<std::uint32_t>(product >> 32);
        }
        return {low, low + high};
    }
    for (const std::uint32_t sample : samples) {
        if (multiplier >= counted.from && multiplier <= counted.to) {
            const std::uint64_t product = std::uint64_t{sample} * multiplier;
            sums.v1 += static_cast<std::uint32_t>(product);
            high += static_cast<std::uint32_t>(product >> 32);
        }
        ++multiplier;
    }
    sums.v2 = sums.v1 + high;
    return sums;
}

std::uint32_t frame450Sum(std::span<const std::uint32_t> sector)
{
    std::uint32_t sum = 0;
    std::uint32_t multiplier = 1;
    for (const std::uint32_t sample : sector.first(std::min<std::size_t>(sector.size(), kSamplesPerSector)))
        sum += sample * multiplier++;
    return sum;
}

std::vector<int> frame450Shifts(std::span<const std::uint32_t> samples, std::size_t centre, int radius,
                                std::uint32_t wanted)
{
    std::vector<int> shifts;
    if (radius < 0 || samples.size() < kSamplesPerSector)
        return shifts;
    const auto lowest = static_cast<std::int64_t>(centre) - radius;
    const std::int64_t start = std::max<std::int64_t>(lowest, 0);
    const std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(centre) + radius,
                                                     static_cast<std::int64_t>(samples.size() - kSamplesPerSector));
    if (start > last)
        return shifts;
    // Slid one sample at a time: the window's sum and its plain sum carried along.
    const auto at = static_cast<std::size_t>(start);
    std::uint32_t weighted = frame450Sum(samples.subspan(at, kSamplesPerSector));
    std::uint32_t plain = 0;
    for (std::size_t j = at; j < at + kSamplesPerSector; ++j)
        plain += samples[j];
    for (std::int64_t first = start;; ++first) {
        if (weighted == wanted)
            shifts.push_back(static_cast<int>(first - static_cast<std::int64_t>(centre)));
        if (first == last)
            break;
        const std::uint32_t entering = samples[static_cast<std::size_t>(first) + kSamplesPerSector];
        weighted = weighted - plain + entering * kSamplesPerSector;
        plain = plain - samples[static_cast<std::size_t>(first)] + entering;
    }
    return shifts;
}

std::optional<AccurateRipDiscId> accurateRipDiscId(const DiscLayout &layout)
{
    const std::vector<AudioTrackSpan> spans = audioTrackSpans(layout);
    if (spans.empty())
        return std::nullopt;
    AccurateRipDiscId id;
    id.audioTracks = static_cast<int>(spans.size());
    const auto leadOut = static_cast<std::uint32_t>(layout.leadOutLsn);
    for (const AudioTrackSpan &span : spans) {
        const auto start = static_cast<std::uint32_t>(span.firstLsn);
        id.id1 += start;
        id.id2 += std::max<std::uint32_t>(start, 1) * static_cast<std::uint32_t>(span.position);
    }
    id.id1 += leadOut;
    id.id2 += leadOut * static_cast<std::uint32_t>(id.audioTracks + 1);
    id.cddb = cddbDiscId(layout);
    return id;
}

std::uint32_t cddbDiscId(const DiscLayout &layout)
{
    if (layout.tracks.empty())
        return 0;
    std::uint32_t digits = 0;
    for (const LayoutTrack &track : layout.tracks)
        digits += digitSum(static_cast<std::uint32_t>(track.startLsn) / 75 + 2);
    const std::uint32_t seconds = static_cast<std::uint32_t>(layout.leadOutLsn) / 75 -
                                  static_cast<std::uint32_t>(layout.tracks.front().startLsn) / 75;
    return (digits % 255) << 24 | (seconds & 0xffff) << 8 | (static_cast<std::uint32_t>(layout.tracks.size()) & 0xff);
}

std::string accurateRipRecordPath(const AccurateRipDiscId &id)
{
    char path[64];
    std::snprintf(path, sizeof path, "%x/%x/%x/dBAR-%03d-%08x-%08x-%08x.bin", id.id1 & 0xf, id.id1 >> 4 & 0xf,
                  id.id1 >> 8 & 0xf, std::clamp(id.audioTracks, 0, 999), id.id1, id.id2, id.cddb);
    return path;
}

std::optional<std::vector<AccurateRipBlock>> parseAccurateRipRecord(std::span<const std::byte> bytes)
{
    std::vector<AccurateRipBlock> blocks;
    while (!bytes.empty()) {
        const auto tracks = std::to_integer<std::size_t>(bytes[0]);
        const std::size_t size = kHeaderBytes + kEntryBytes * tracks;
        if (tracks == 0 || bytes.size() < size)
            return std::nullopt;
        AccurateRipBlock block;
        block.id.audioTracks = static_cast<int>(tracks);
        block.id.id1 = littleEndian32(bytes.subspan(1));
        block.id.id2 = littleEndian32(bytes.subspan(5));
        block.id.cddb = littleEndian32(bytes.subspan(9));
        for (std::size_t t = 0; t < tracks; ++t) {
            const std::span<const std::byte> entry = bytes.subspan(kHeaderBytes + kEntryBytes * t, kEntryBytes);
            block.tracks.push_back({std::to_integer<std::uint8_t>(entry[0]), littleEndian32(entry.subspan(1)),
                                    littleEndian32(entry.subspan(5))});
        }
        blocks.push_back(std::move(block));
        bytes = bytes.subspan(size);
    }
    if (blocks.empty())
        return std::nullopt;
    return blocks;
}

AccurateRipMatch matchAccurateRip(std::span<const AccurateRipBlock> blocks, const AccurateRipDiscId &id,
                                  int position, const AccurateRipSums &ours)
{
    AccurateRipMatch match;
    if (position < 1 || position > id.audioTracks)
        return match;
    for (const AccurateRipBlock &block : blocks) {
        if (!sameDisc(block, id))
            continue;
        const AccurateRipEntry &entry = block.tracks[static_cast<std::size_t>(position - 1)];
        if (entry.confidence == 0 && entry.crc == 0)
            continue;  // the block holds nothing for this track
        match.hasData = true;
        match.total += entry.confidence;
        if (entry.crc == ours.v1)
            match.v1Confidence += entry.confidence;
        else if (entry.crc == ours.v2)
            match.v2Confidence += entry.confidence;
    }
    return match;
}

std::vector<std::uint32_t> frame450sOf(std::span<const AccurateRipBlock> blocks, const AccurateRipDiscId &id,
                                       int position)
{
    std::vector<std::pair<int, std::uint32_t>> found;
    if (position < 1 || position > id.audioTracks)
        return {};
    for (const AccurateRipBlock &block : blocks) {
        if (!sameDisc(block, id))
            continue;
        const AccurateRipEntry &entry = block.tracks[static_cast<std::size_t>(position - 1)];
        if (entry.frame450 != 0)
            found.emplace_back(entry.confidence, entry.frame450);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<std::uint32_t> sums;
    for (const auto &[confidence, sum] : found) {
        if (std::find(sums.begin(), sums.end(), sum) == sums.end())
            sums.push_back(sum);
    }
    return sums;
}

}  // namespace rondalin
