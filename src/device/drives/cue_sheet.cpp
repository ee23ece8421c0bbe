#include "device/drives/cue_sheet.h"

#include <fstream>
#include <algorithm>
#include <string>

#include "disc/disc_limits.h"

namespace rondalin {

namespace {

constexpr std::size_t kMaxCueSheetBytes = 1 << 20;  // real sheets are a few kilobytes

constexpr std::string_view kBlanks = " \t\r";

std::string_view trimFront(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(kBlanks);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// Splits off the first blank-separated word of `text`.
std::string_view takeWord(std::string_view &text)
{
    text = trimFront(text);
    const std::size_t end = std::min(text.find_first_of(kBlanks), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

struct FileLine {
    std::string_view name;
    bool bigEndian = false;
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
    const std::string_view type = takeWord(rest);
    if (file.name.empty() || !trimFront(rest).empty())
        return std::nullopt;
    if (type == "MOTOROLA")
        file.bigEndian = true;
    else if (type != "BINARY")
        return std::nullopt;
    return file;
}

}  // namespace

std::optional<CueSheet> CueSheet::parse(std::string_view text, const std::filesystem::path &folder)
{
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;

    CueSheet sheet;
    std::optional<bool> currentBigEndian;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));

        const std::string_view keyword = takeWord(line);
        if (keyword == "FILE") {
            const auto file = parseFileLine(line);
            if (!file)
                return std::nullopt;
            const std::filesystem::path named(std::string(file->name));
            sheet.files.push_back(named.is_absolute() ? named : folder / named);
            currentBigEndian = file->bigEndian;
        } else if (keyword == "TRACK") {
            if (!currentBigEndian || sheet.bigEndianTracks.size() == std::size_t{kMaxTracks})
                return std::nullopt;
            sheet.bigEndianTracks.push_back(*currentBigEndian);
        }
    }
    if (sheet.bigEndianTracks.empty())
        return std::nullopt;
    return sheet;
}

std::optional<CueSheet> CueSheet::read(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string text;
    text.resize(kMaxCueSheetBytes + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    const auto size = static_cast<std::size_t>(file.gcount());
    if (size > kMaxCueSheetBytes || file.bad())
        return std::nullopt;
    text.resize(size);
    return parse(text, path.parent_path());
}

}  // namespace rondalin
