// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/drives/cue_sheet.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "device/drives/cd_drive.h"

#include "disc/packed_time.h"

namespace rondalin {

namespace {

constexpr int kMaxIndex = 99;

// The carriage return counts as a blank because parse() splits at the newline alone; a sheet with
// CRLF line ends would otherwise keep one stuck to the last word of each line.
constexpr std::string_view kBlanks = " \t\r";

// Lines that describe the disc for people (CD-TEXT, codes, comments): taken, and not passed on.
constexpr std::array<std::string_view, 15> kIgnoredKeywords = {
    "REM", "CATALOG", "CDTEXTFILE", "SONGWRITER", "COMPOSER", "ARRANGER", "MESSAGE",
    "DISC_ID", "GENRE", "TOC_INFO1", "TOC_INFO2", "UPC_EAN", "SIZE_INFO", "ISRC", "LANGUAGE"};

std::string_view trimFront(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(kBlanks);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// Splits off the first blank-separated word of `text`.
std::string_view takeWord(std::string_view &text)
{
    text = trimFront(text);
    // When no blank follows, npos is capped to the length of the text. On a line of blanks the
    // word comes out empty, which callers take as the end of the line.
    const std::size_t end = std::min(text.find_first_of(kBlanks), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

// Cue sheets are written with keywords in either case ("FILE", "file", "Track").
std::string upper(std::string_view word)
{
    std::string result(word);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return result;
}

bool isDigits(std::string_view text)
{
    // all_of() is true for an empty range, so without the first test a missing number would pass
    // and smallNumber() would return 0 for it.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number of one or two digits.
std::optional<int> smallNumber(std::string_view text)
{
    // Two digits at most keep the result within 0 to 99, so the sum below cannot overflow. "07"
    // gives 7; "007" and "-1" give nothing.
    if (text.size() > 2 || !isDigits(text))
        return std::nullopt;
    int value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

// The value of a TITLE or PERFORMER line: a quoted text or the rest of the line, cut to a
// length no real disc's text reaches. Only ever shown, never passed on to libcdio.
std::string textValue(std::string_view rest)
{
    constexpr std::size_t kMaxTextBytes = 1024;
    rest = trimFront(rest);
    while (!rest.empty() && kBlanks.find(rest.back()) != std::string_view::npos)
        rest.remove_suffix(1);
    // The length test keeps a lone quote mark, which is both front and back, from being cut to a
    // negative length.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
        rest = rest.substr(1, rest.size() - 2);
    return std::string(rest.substr(0, std::min(rest.size(), kMaxTextBytes)));
}

}  // namespace

std::optional<std::int32_t> CueSheet::parseTime(std::string_view text)
{
    const std::size_t first = text.find(':');
    // With no first colon this is npos too, so the one test below covers both colons.
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto minutes = smallNumber(text.substr(0, first));
    const auto seconds = smallNumber(text.substr(first + 1, second - first - 1));
    const std::string_view framesText = text.substr(second + 1);
    const auto frames = smallNumber(framesText);
    // Minutes may have one digit, but seconds and frames need two, hence the distance of 3 between
    // the colons. "2:05:10" gives 2 * 4500 + 5 * 75 + 10 = 9385 sectors, while "2:5:10" is
    // refused.
    if (!minutes || !seconds || !frames || *seconds >= 60 || *frames >= kFramesPerSecond || second - first != 3
        || framesText.size() != 2)
        return std::nullopt;
    return *minutes * kFramesPerMinute + *seconds * kFramesPerSecond + *frames;
}

namespace {

struct FileLine {
    std::string_view name;
    CueFileKind kind = CueFileKind::Binary;
};

std::optional<FileLine> parseFileLine(std::string_view rest)
{
    FileLine file;
    rest = trimFront(rest);
    if (rest.starts_with('"')) {
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        file.name = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
    } else {
        file.name = takeWord(rest);
    }
    const std::string type = upper(takeWord(rest));
    if (file.name.empty() || !trimFront(rest).empty())
        return std::nullopt;
    if (type == "MOTOROLA")
        file.kind = CueFileKind::Motorola;
    else if (type == "WAVE")
        file.kind = CueFileKind::Wave;
    else if (type != "BINARY")
        return std::nullopt;
    return file;
}

std::optional<CueTrackMode> trackMode(std::string_view written)
{
    const std::string word = upper(written);
    if (word == "AUDIO")
        return CueTrackMode::Audio;
    if (word == "MODE1/2352")
        return CueTrackMode::Mode1Raw;
    if (word == "MODE2/2352")
        return CueTrackMode::Mode2Raw;
    return std::nullopt;
}

// The reverse of trackMode(), so that canonicalText() writes the same word parse() accepted.
std::string_view modeWord(CueTrackMode mode)
{
    switch (mode) {
    case CueTrackMode::Mode1Raw:
        return "MODE1/2352";
    case CueTrackMode::Mode2Raw:
        return "MODE2/2352";
    case CueTrackMode::Audio:
        break;
    }
    return "AUDIO";
}

// What is known about the track being read.
struct OpenTrack {
    // -1 means no INDEX line yet, as 0 is a valid index number. `start` stays empty until INDEX 01
    // is read, however many other lines the track has.
    int lastIndex = -1;
    std::optional<std::int32_t> start;
};

}  // namespace

std::optional<CueSheet> CueSheet::parse(std::string_view text, const std::filesystem::path &folder)
{
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    CueSheet sheet;
    bool haveFile = false;
    std::optional<OpenTrack> track;
    std::int32_t lastTime = 0;  // indices never go back in time through the sheet
    const auto closeTrack = [&] { return !track || track->start.has_value(); };

    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));

        const std::string keyword = upper(takeWord(line));
        if (keyword.empty() || std::find(kIgnoredKeywords.begin(), kIgnoredKeywords.end(), keyword)
                                   != kIgnoredKeywords.end())
            continue;
        if (keyword == "FILE") {
            const auto file = parseFileLine(line);
            if (!file || sheet.files.size() == std::size_t{kMaxTracks})
                return std::nullopt;
            const std::filesystem::path named(std::string(file->name));
            sheet.files.push_back({named.is_absolute() ? named : folder / named, file->kind});
            if (!haveFile) {
                sheet.file = sheet.files.front().path;
                sheet.bigEndian = file->kind == CueFileKind::Motorola;
            }
            haveFile = true;
            lastTime = 0;  // a file's times count from its own start
        } else if (keyword == "TRACK") {
            const auto number = smallNumber(takeWord(line));
            const auto mode = trackMode(takeWord(line));
            if (!haveFile || !closeTrack() || !number || !mode || !trimFront(line).empty()
                || sheet.tracks.size() == std::size_t{kMaxTracks} || *number != static_cast<int>(sheet.tracks.size()) + 1)
                return std::nullopt;
            sheet.tracks.push_back({*mode, 0, {}, {}, false, 0, 0});
            track.emplace();
        } else if (keyword == "INDEX") {
            const auto number = smallNumber(takeWord(line));
            const auto time = parseTime(takeWord(line));
            if (!track || !number || !time || !trimFront(line).empty() || *number > kMaxIndex
                || *number <= track->lastIndex || *time < lastTime)
                return std::nullopt;
            // Index numbers count up by one from 0 or 1.
            if (*number != track->lastIndex + 1 && !(track->lastIndex == -1 && *number == 1))
                return std::nullopt;
            if (*number == 1) {
                // Samples only: a WAVE holds no data sectors.
                if (sheet.files.back().kind == CueFileKind::Wave && sheet.tracks.back().mode != CueTrackMode::Audio)
                    return std::nullopt;
                track->start = *time;
                sheet.tracks.back().start = *time;
                sheet.tracks.back().file = sheet.files.size() - 1;
                sheet.tracks.back().startInFile = *time;
            }
            track->lastIndex = *number;
            lastTime = *time;
        } else if (keyword == "TITLE" || keyword == "PERFORMER") {
            CueTrack *owner = track ? &sheet.tracks.back() : nullptr;
            std::string &field = keyword == "TITLE" ? (owner ? owner->title : sheet.title)
                                                    : (owner ? owner->performer : sheet.performer);
            field = textValue(line);
        } else if (keyword == "FLAGS") {
            // Of the flags (DCP, 4CH, PRE, SCMS) only pre-emphasis changes what is heard; a
            // FLAGS line before the first track describes none and is passed over.
            for (std::string_view flag = takeWord(line); !flag.empty(); flag = takeWord(line)) {
                if (upper(flag) == "PRE" && track)
                    sheet.tracks.back().preEmphasis = true;
            }
        } else if (keyword == "PREGAP" || keyword == "POSTGAP") {
            // Silence the bin does not hold; the player plays what the bin holds.
            const auto time = parseTime(takeWord(line));
            if (!track || !time || !trimFront(line).empty())
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // Where the tracks of several files lie on the disc is known once the files are measured.
    if (!closeTrack() || sheet.tracks.empty() || (!sheet.readsItsOwnFiles() && !sheet.hasValidTracks()))
        return std::nullopt;
    return sheet;
}

bool CueSheet::readsItsOwnFiles() const
{
    return files.size() > 1 || (files.size() == 1 && files.front().kind == CueFileKind::Wave);
}

bool CueSheet::placeFiles(const std::vector<std::int32_t> &sectors)
{
    if (sectors.size() != files.size())
        return false;
    std::vector<std::int64_t> fileStarts;
    std::int64_t total = 0;
    for (const std::int32_t length : sectors) {
        if (length < 0)
            return false;
        fileStarts.push_back(total);
        total += length;
    }
    if (total > kMaxDiscSectors)
        return false;
    for (CueTrack &track : tracks) {
        if (track.file >= sectors.size() || track.startInFile >= sectors[track.file])
            return false;
        track.start = static_cast<std::int32_t>(fileStarts[track.file] + track.startInFile);
    }
    return hasValidTracks();
}

bool CueSheet::hasValidTracks() const
{
    if (tracks.empty() || tracks.size() > std::size_t{kMaxTracks})
        return false;
    // Starting at -1 lets the first track begin at sector 0. Starts of 0, 15000 and 15000 fail at
    // the third.
    std::int32_t previousStart = -1;
    for (const CueTrack &track : tracks) {
        if (track.start <= previousStart || track.start >= kMaxDiscSectors)
            return false;
        previousStart = track.start;
    }
    return true;
}

bool CueSheet::fitsBin(std::int64_t bytes) const
{
    if (tracks.empty() || bytes < 0)
        return false;
    // The division drops a partial sector at the end: 23519 bytes hold 9 full sectors, so a last
    // track at 8 fits and one at 9 does not. Checking the last start is enough as long as the
    // starts rise.
    const std::int64_t sectors = bytes / kBytesPerSector;
    return sectors <= kMaxDiscSectors && tracks.back().start < sectors;
}

std::string CueSheet::canonicalText(const std::filesystem::path &bin) const
{
    // The type is BINARY even when bigEndian is set, so the byte order can be learnt from the
    // CueSheet but not from this text.
    std::string text = "FILE \"" + bin.string() + "\" BINARY\n";
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const MsfTime start = msfFromFrames(tracks[i].start);
        // With two-digit numbers the longest entry takes 22 + 14 + 22 = 58 characters and its
        // terminator, well within the buffer.
        char line[96];
        std::snprintf(line, sizeof line, "  TRACK %02zu %s\n%s    INDEX 01 %02u:%02u:%02u\n", i + 1,
                      std::string(modeWord(tracks[i].mode)).c_str(), tracks[i].preEmphasis ? "    FLAGS PRE\n" : "",
                      start.minutes, start.seconds, start.frames);
        text += line;
    }
    return text;
}

}  // namespace rondalin
