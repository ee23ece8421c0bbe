// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a cue/bin disc image of steady tones for trying the player without a CD drive.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "disc_image_writer.h"

using rondalin::CueDiscText;
using rondalin::DiscImageLayout;
using rondalin::TrackLayout;

namespace {

constexpr std::string_view kUsage =
    "usage: make-disc-image OUT.cue [--big-endian] [--titled] (LENGTH... | --tracks N --length LENGTH)"
    "  where LENGTH is m:ss, m:ss:ff or data:m:ss[:ff]; --titled names the disc and its tracks\n"
    "  in CD-TEXT\n";

// Returns the exit status for a bad command line, so that main can return the call itself; a
// failed write gives 1 instead.
int usage()
{
    std::fputs(kUsage.data(), stderr);
    return 2;
}

std::optional<std::int64_t> parseNumber(std::string_view text, std::size_t maxDigits)
{
    // The length limit also rules out overflow, as callers ask for two characters at most.
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end must be checked as well:
    // "5x" would otherwise pass as 5.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "m:ss", "m:ss:ff", each optionally prefixed by "data:".
std::optional<TrackLayout> parseLength(std::string_view text)
{
    TrackLayout track;
    if (text.starts_with("data:")) {
        track.data = true;
        text.remove_prefix(5);
    }
    const std::size_t firstColon = text.find(':');
    if (firstColon == std::string_view::npos)
        return std::nullopt;
    const std::string_view minutesText = text.substr(0, firstColon);
    std::string_view rest = text.substr(firstColon + 1);
    std::string_view framesText = "0";
    if (const std::size_t secondColon = rest.find(':'); secondColon != std::string_view::npos) {
        framesText = rest.substr(secondColon + 1);
        rest = rest.substr(0, secondColon);
    }
    const auto minutes = parseNumber(minutesText, 2);
    const auto seconds = parseNumber(rest, 2);
    const auto frames = parseNumber(framesText, 2);
    if (!minutes || !seconds || !frames || *seconds >= 60 || *frames >= 75)
        return std::nullopt;
    track.sectors = (*minutes * 60 + *seconds) * 75 + *frames;
    if (track.sectors <= 0)
        return std::nullopt;
    return track;
}

// Names that say what each track sounds like.
CueDiscText toneTitles(const DiscImageLayout &disc)
{
    CueDiscText text;
    text.disc = {"Tones", "make-disc-image"};
    for (std::size_t i = 0; i < disc.tracks.size(); ++i) {
        const int hertz = static_cast<int>(rondalin::toneFrequency(static_cast<int>(i + 1)));
        text.tracks.push_back({disc.tracks[i].data ? "Data" : "Tone of " + std::to_string(hertz) + " Hz", ""});
    }
    return text;
}

bool hasCueExtension(std::string_view path)
{
    // A bare ".cue" is refused because std::filesystem takes it for a name without an extension.
    // Mixed case such as ".Cue" is refused too.
    return path.size() > 4 && (path.ends_with(".cue") || path.ends_with(".CUE"));
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || !hasCueExtension(argv[1]))
        return usage();
    const std::string_view out = argv[1];

    DiscImageLayout disc;
    bool titled = false;
    std::optional<std::int64_t> count;
    std::optional<TrackLayout> repeated;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--big-endian") {
            disc.bigEndian = true;
        } else if (arg == "--titled") {
            titled = true;
        } else if (arg == "--tracks" && i + 1 < argc && !count) {
            count = parseNumber(argv[++i], 2);
            if (!count || *count < 1)
                return usage();
        } else if (arg == "--length" && i + 1 < argc && !repeated) {
            repeated = parseLength(argv[++i]);
            if (!repeated)
                return usage();
        } else if (const auto track = parseLength(arg)) {
            disc.tracks.push_back(*track);
        } else {
            return usage();
        }
    }
    if (count.has_value() != repeated.has_value() || (count && !disc.tracks.empty()))
        return usage();
    if (count)
        disc.tracks.assign(static_cast<std::size_t>(*count), *repeated);
    if (disc.tracks.empty())
        return usage();

    if (!rondalin::writeDiscImage(out, disc, titled ? toneTitles(disc) : CueDiscText{})) {
        std::fprintf(stderr, "make-disc-image: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
