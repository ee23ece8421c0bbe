// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/disc_id.h"

#include <memory>

#include <discid/discid.h>

#include "device/cd_audio_device.h"
#include "disc/disc_limits.h"

namespace rondalin {

namespace {

// MusicBrainz counts sectors by their absolute address on the disc, which starts 150 sectors
// (two seconds) before the sector a drive addresses as 0.
constexpr int kLeadInSectors = 150;
constexpr qsizetype kDiscIdLength = 28;

struct DiscIdDeleter {
    void operator()(DiscId *disc) const { discid_free(disc); }
};

}  // namespace

std::optional<MusicBrainzToc> musicBrainzToc(const TableOfContents &toc)
{
    std::size_t audioEnd = toc.tracks.size();
    // Drops data tracks from the end only. audioEnd is then both the count of tracks kept and the
    // index of the first one dropped, which the lead-out below relies on.
    while (audioEnd > 0 && !toc.tracks[audioEnd - 1].isAudio)
        --audioEnd;
    if (audioEnd == 0)
        return std::nullopt;

    MusicBrainzToc result;
    result.firstTrack = toc.tracks.front().number;
    result.lastTrack = toc.tracks[audioEnd - 1].number;
    if (result.firstTrack < 1 || result.lastTrack > kMaxTracks
        || result.lastTrack - result.firstTrack + 1 != static_cast<int>(audioEnd))
        return std::nullopt;

    // Starting from -1 lets an offset of 0 pass and refuses a negative one; a start equal to the
    // one before is refused too.
    std::int64_t previous = -1;
    for (std::size_t i = 0; i < audioEnd; ++i) {
        const std::int64_t offset = std::int64_t{toc.tracks[i].startLsn} + kLeadInSectors;
        if (offset <= previous)
            return std::nullopt;
        result.offsets[static_cast<std::size_t>(toc.tracks[i].number)] = static_cast<int>(offset);
        previous = offset;
    }

    std::int64_t leadOut = std::int64_t{toc.leadOutLsn} + kLeadInSectors;
    if (audioEnd < toc.tracks.size()) {
        // A data track at absolute sector 211400 puts the audio lead-out at 200000.
        const std::int64_t dataStart = std::int64_t{toc.tracks[audioEnd].startLsn} + kLeadInSectors;
        // An image written without the session gap ends its audio where the data begins.
        leadOut = dataStart - kDataSessionGap > previous ? dataStart - kDataSessionGap : dataStart;
    }
    // The lead-out, 100 minutes at most, always fits an int.
    if (leadOut <= previous || leadOut > std::int64_t{kMaxDiscSectors} + kLeadInSectors)
        return std::nullopt;
    result.offsets[0] = static_cast<int>(leadOut);
    return result;
}

std::optional<QString> musicBrainzDiscId(const TableOfContents &toc)
{
    std::optional<MusicBrainzToc> counted = musicBrainzToc(toc);
    if (!counted)
        return std::nullopt;
    std::unique_ptr<DiscId, DiscIdDeleter> disc(discid_new());
    if (!disc || !discid_put(disc.get(), counted->firstTrack, counted->lastTrack, counted->offsets.data()))
        return std::nullopt;
    const char *id = discid_get_id(disc.get());
    if (!id)
        return std::nullopt;
    // The characters belong to the libdiscid handle, so they are copied before disc frees it on
    // return.
    QString text = QString::fromLatin1(id);
    if (!isDiscId(text))
        return std::nullopt;
    return text;
}

bool isDiscId(QStringView text)
{
    if (text.size() != kDiscIdLength)
        return false;
    // Compared as ASCII ranges because QChar's own letter test also accepts accented and non-Latin
    // letters.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.'
            || u == '_' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<TableOfContents> deviceToc(const CdAudioDevice &device)
{
    const int count = device.trackCount();
    if (count < 1)
        return std::nullopt;
    TableOfContents toc;
    for (int i = 1; i <= count; ++i)
        toc.tracks.push_back(*device.track(i));
    // The lead-out is the sector after the last track: a start of 180000 and a length of 20000
    // give 200000.
    toc.leadOutLsn = device.trackStart(count) + device.trackLengthSectors(count);
    return toc;
}

}  // namespace rondalin
