// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/kept_disc.h"

#include <cstdio>

namespace rondalin {

namespace {

// A field as a cue sheet can carry it: no quotes, no line breaks, no control characters.
std::string sheetField(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"')
            out += '\'';
        else if (byte < 0x20 || byte == 0x7F)
            out += ' ';
        else
            out += c;
    }
    return out;
}

std::string twoDigits(int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

std::string samplesInWords(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " sample" : " samples");
}

std::string cueTime(std::int64_t sectors)
{
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(sectors / (75 * 60)),
                  static_cast<long long>(sectors / 75 % 60), static_cast<long long>(sectors % 75));
    return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> vorbisComments(const KeptDisc &disc, std::size_t index)
{
    std::vector<std::pair<std::string, std::string>> comments;
    if (index >= disc.tracks.size())
        return comments;
    const KeptTrack &track = disc.tracks[index];
    const auto add = [&comments](const char *name, const std::string &value) {
        if (!value.empty())
            comments.emplace_back(name, value);
    };
    add("TITLE", track.title.empty() ? "Track " + twoDigits(track.number) : track.title);
    add("ARTIST", track.artist.empty() ? disc.albumArtist : track.artist);
    add("ALBUM", disc.album);
    add("ALBUMARTIST", disc.albumArtist);
    add("DATE", disc.year);
    add("TRACKNUMBER", std::to_string(track.number));
    add("TRACKTOTAL", std::to_string(disc.tracks.size()));
    add("MUSICBRAINZ_ALBUMID", disc.musicBrainzReleaseId);
    add("MUSICBRAINZ_TRACKID", track.musicBrainzRecordingId);
    add("MUSICBRAINZ_DISCID", disc.musicBrainzDiscId);
    add("DISCID", disc.cddbId);
    add("ACCURATERIPID", disc.accurateRipId);
    if (track.preEmphasis)
        add("PRE_EMPHASIS", "1");
    add("VERIFICATION", track.verdict);
    return comments;
}

std::string cueSheetText(const KeptDisc &disc, const std::vector<KeptTrackResult> &results)
{
    std::string sheet;
    if (!disc.year.empty())
        sheet += "REM DATE \"" + sheetField(disc.year) + "\"\n";
    if (!disc.cddbId.empty())
        sheet += "REM DISCID " + sheetField(disc.cddbId) + "\n";
    if (!disc.albumArtist.empty())
        sheet += "PERFORMER \"" + sheetField(disc.albumArtist) + "\"\n";
    if (!disc.album.empty())
        sheet += "TITLE \"" + sheetField(disc.album) + "\"\n";
    for (std::size_t i = 0; i < disc.tracks.size() && i < results.size(); ++i) {
        const KeptTrack &track = disc.tracks[i];
        const KeptTrackResult &result = results[i];
        if (result.outcome == KeptTrackResult::Outcome::NotSaved)
            continue;
        sheet += "FILE \"" + sheetField(result.fileName) + "\" WAVE\n";
        sheet += "  TRACK " + twoDigits(track.number) + " AUDIO\n";
        if (!track.title.empty())
            sheet += "    TITLE \"" + sheetField(track.title) + "\"\n";
        if (!track.artist.empty())
            sheet += "    PERFORMER \"" + sheetField(track.artist) + "\"\n";
        if (track.preEmphasis)
            sheet += "    FLAGS PRE\n";
        sheet += "    INDEX 01 " + cueTime(0) + "\n";
    }
    return sheet;
}

std::string saveLogText(const KeptDisc &disc, const std::vector<KeptTrackResult> &results, const SaveLogFacts &facts)
{
    std::string log = "Rondalin: a disc saved as FLAC\n\n";
    log += "Album: " + disc.album + "\nAlbum artist: " + disc.albumArtist + "\n";
    if (!disc.cddbId.empty())
        log += "CDDB id: " + disc.cddbId + "\n";
    if (!disc.musicBrainzDiscId.empty())
        log += "MusicBrainz disc id: " + disc.musicBrainzDiscId + "\n";
    log += "Drive: " + facts.drive + "\n";
    log += "Read offset: " + std::to_string(facts.readOffsetSamples) + " samples";
    if (!facts.offsetSource.empty())
        log += " (" + facts.offsetSource + ")";
    if (facts.readOffsetSamples > 0)
        log += "; the last " + std::to_string(facts.readOffsetSamples)
               + " samples of the disc lie past what the drive reads and are saved as silence";
    else if (facts.readOffsetSamples < 0)
        log += "; the first " + std::to_string(-facts.readOffsetSamples)
               + " samples of the disc lie before what the drive reads and are saved as silence";
    // A read that slipped may still have reached some of them.
    if (facts.readOffsetSamples != 0 && facts.placedByRecord)
        log += " (or as the disc's own, where a read that slipped reached them)";
    log += "\nReads: stitched by overlap where the drive slips, C2 pointers read where the drive gives "
           "them, pre-emphasis kept as on the disc\n";
    if (facts.placedByRecord)
        log += "The drive's reads slip: each track placed to the sample by its sector 450 in the disc's "
               "AccurateRip record, and counted exact only where the record holds its sums\n";
    log += "Each file decoded back by libFLAC while it was written and compared with what was read\n\n";
    for (std::size_t i = 0; i < disc.tracks.size() && i < results.size(); ++i) {
        const KeptTrack &track = disc.tracks[i];
        const KeptTrackResult &result = results[i];
        log += "Track " + twoDigits(track.number) + " (" + cueTime(track.sectors) + ")";
        if (track.preEmphasis)
            log += ", pre-emphasised";
        log += ": ";
        switch (result.outcome) {
        case KeptTrackResult::Outcome::Saved:
            log += "saved exactly as " + result.fileName;
            if (result.accurateRipConfidence > 0)
                log += ", AccurateRip confidence " + std::to_string(result.accurateRipConfidence);
            break;
        case KeptTrackResult::Outcome::SavedInexact:
            log += "saved NOT exact as " + result.fileName;
            break;
        case KeptTrackResult::Outcome::NotSaved:
            log += "not saved: " + result.why;
            break;
        }
        log += "\n";
        if (result.unreadSectors > 0 || result.uncertainSectors > 0)
            log += "  sectors unread (silence): " + std::to_string(result.unreadSectors)
                   + ", concealed or not placed for certain: " + std::to_string(result.uncertainSectors) + "\n";
        if (result.placement) {
            const KeptTrackResult::Placement &placed = *result.placement;
            using From = KeptTrackResult::Placement::From;
            if (placed.from == From::Unplaced)
                log += "  its reads could not be placed by the record and are saved as they came";
            else
                log += "  its reads lay " + samplesInWords(placed.lateBy < 0 ? -placed.lateBy : placed.lateBy)
                       + (placed.lateBy < 0 ? " early" : " late")
                       + (placed.from == From::Sector450 ? " (found by its sector 450)"
                                                         : " (as found on a track before it)")
                       + " and were moved into place";
            if (placed.silentSamples > 0)
                log += "; saved as silence, being beyond what the drive read: " + samplesInWords(placed.silentSamples)
                       + " at its ends";
            log += "\n";
            if (placed.checked && result.accurateRipConfidence == 0)
                log += "  the AccurateRip record does not hold its sums as read: not proven exact\n";
        }
        if (!track.verdict.empty())
            log += "  checked against other rips: " + track.verdict + "\n";
    }
    log += "\n" + facts.ending + "\n";
    return log;
}

}  // namespace rondalin
