// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/read_offset_search.h"

#include <algorithm>
#include <cctype>

namespace rondalin {

namespace {

// Sectors read either side of sector 450: enough for the largest shift searched.
constexpr int kSectorsAround = (kLargestOffsetSearched + kSamplesPerSector - 1) / kSamplesPerSector + 1;
constexpr int kConfirmations = 2;
constexpr std::size_t kRowBytes = 69;
constexpr std::size_t kNameBytes = 32;

std::string plainUpper(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The shifts at which a track's sector 450 has one of its known sums; none when the track has
// no sector 450, no sum in the record or could not be read.
std::optional<std::vector<int>> shiftsOf(const AudioTrackSpan &track, std::span<const AccurateRipBlock> blocks,
                                         const AccurateRipDiscId &id, const RawSectorReader &read)
{
    if (track.sectors() <= kFrame450Sector + kSectorsAround)
        return std::nullopt;
    const std::vector<std::uint32_t> sums = frame450sOf(blocks, id, track.position);
    if (sums.empty())
        return std::nullopt;
    const std::int32_t sector = track.firstLsn + kFrame450Sector;
    const std::int32_t first = std::max(sector - kSectorsAround, 0);
    const int count = sector + kSectorsAround + 1 - first;
    const auto samples = read(first, count);
    if (!samples || samples->size() != static_cast<std::size_t>(count) * kSamplesPerSector)
        return std::nullopt;
    const auto centre = static_cast<std::size_t>(sector - first) * kSamplesPerSector;
    std::vector<int> shifts;
    for (const std::uint32_t sum : sums) {
        for (const int shift : frame450Shifts(*samples, centre, kLargestOffsetSearched, sum))
            shifts.push_back(shift);
    }
    return shifts;
}

}  // namespace

std::optional<int> findReadOffset(std::span<const AudioTrackSpan> tracks, std::span<const AccurateRipBlock> blocks,
                                  const AccurateRipDiscId &id, const RawSectorReader &read)
{
    std::vector<std::vector<int>> found;  // the shifts of each track looked at
    for (const AudioTrackSpan &track : tracks) {
        if (const auto shifts = shiftsOf(track, blocks, id, read))
            found.push_back(*shifts);
        // A shift found on one track and confirmed on two more is the drive's.
        for (std::size_t t = 0; t < found.size(); ++t) {
            for (const int shift : found[t]) {
                int confirmed = 0;
                for (std::size_t u = 0; u < found.size(); ++u)
                    confirmed += u != t && std::find(found[u].begin(), found[u].end(), shift) != found[u].end();
                if (confirmed >= kConfirmations)
                    return shift;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::vector<KnownDriveOffset>> parseDriveOffsets(std::span<const std::byte> bytes)
{
    if (bytes.empty() || bytes.size() % kRowBytes != 0)
        return std::nullopt;
    std::vector<KnownDriveOffset> list;
    for (std::size_t at = 0; at < bytes.size(); at += kRowBytes) {
        const std::span<const std::byte> row = bytes.subspan(at, kRowBytes);
        const auto offset = static_cast<std::int16_t>(std::to_integer<std::uint16_t>(row[0]) |
                                                      std::to_integer<std::uint16_t>(row[1]) << 8);
        std::string name;
        bool plain = true;
        for (std::size_t i = 0; i < kNameBytes; ++i) {
            const auto c = std::to_integer<unsigned char>(row[2 + i]);
            if (c == 0)
                break;
            plain = plain && c >= 0x20 && c < 0x7f;
            name += static_cast<char>(c);
        }
        if (!plain || name.empty() || offset < -kLargestOffsetSearched || offset > kLargestOffsetSearched)
            continue;
        list.push_back({name, offset, std::to_integer<int>(row[2 + kNameBytes + 1])});
    }
    return list;
}

std::optional<int> knownOffsetOf(std::span<const KnownDriveOffset> list, const std::string &vendor,
                                 const std::string &model)
{
    const std::string wantedModel = plainUpper(model);
    if (wantedModel.empty())
        return std::nullopt;
    const std::string wantedVendor = plainUpper(vendor);
    for (const KnownDriveOffset &row : list) {
        const std::string name = plainUpper(row.name);
        const auto dash = name.find(" - ");
        const std::string rowVendor = dash == std::string::npos ? std::string() : plainUpper(name.substr(0, dash));
        const std::string rowModel = plainUpper(dash == std::string::npos ? (name.starts_with("- ") ? name.substr(2) : name)
                                                                         : name.substr(dash + 3));
        if (rowModel == wantedModel && (rowVendor.empty() || rowVendor == wantedVendor))
            return row.offset;
    }
    return std::nullopt;
}

}  // namespace rondalin
