#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace rondalin {

// What the player needs from a cue sheet that libcdio does not tell: the files it names and
// which tracks are stored big-endian (FILE ... MOTOROLA). libcdio reads the samples as they
// are stored and reads them all from one bin named after the sheet.
struct CueSheet {
    std::vector<std::filesystem::path> files;  // as named, resolved against the sheet's folder
    std::vector<bool> bigEndianTracks;         // one entry per TRACK line, in the sheet's order

    // Null when the text is not a cue sheet the player can use: not text, a TRACK outside
    // any FILE, a FILE line without a closing quote or of a kind other than raw samples
    // (BINARY, MOTOROLA), no tracks, or more than a CD holds.
    static std::optional<CueSheet> parse(std::string_view text, const std::filesystem::path &folder);

    // Reads and parses the sheet at `path`; null also when it cannot be read or is too large
    // to be a cue sheet.
    static std::optional<CueSheet> read(const std::filesystem::path &path);
};

}  // namespace rondalin
