// SPDX-License-Identifier: GPL-3.0-or-later
// Packed times, two-digit fields, track labels, captions, disc text and designations from
// arbitrary bytes: every decode packs back to the same bits, every count of frames splits into
// fields within range, disc text is shown
// without control characters, CD-TEXT packs of any shape give titles for exactly the tracks
// asked for, a designation keeps its bytes, and a settings file, whatever it
// holds, reads back the value just set in it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include <QString>

#include "device/drives/cd_text_packs.h"
#include "device/drives/designation.h"
#include "disc/disc_text.h"
#include "disc/labels.h"
#include "disc/packed_time.h"
#include "files/ini_text.h"

using namespace rondalin;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size >= 4) {
        std::uint32_t packed = 0;
        std::memcpy(&packed, data, 4);
        require(packTmsf(decodeTmsf(packed)) == packed);
        require(packMsf(decodeMsf(packed)) == (packed & 0xFFFFFFu));

        const TmsfTime time = decodeTmsf(packed);
        const QString label = trackLabel(time.track, time.minutes, time.seconds);
        require(label.startsWith(QLatin1Char('[')) && label.size() >= 9 && label.size() <= 13);
        require(twoDigitField(time.frames).toUInt() == time.frames);
    }
    if (size >= 8) {
        std::int64_t frames = 0;
        std::memcpy(&frames, data, 8);
        const MsfTime msf = msfFromFrames(frames);
        require(msf.minutes <= 255 && msf.seconds < 60 && msf.frames < static_cast<unsigned>(kFramesPerSecond));
        if (frames >= 0 && frames < 256 * std::int64_t{kFramesPerMinute})
            require(framesFromMsf(msf) == frames);
    }

    // The bytes as a disc's CD-TEXT field: shown text, never longer than a field can be,
    // and without control characters.
    const QString shown = tidyDiscText(std::string_view(reinterpret_cast<const char *>(data), size));
    require(shown.size() <= kMaxDiscTextLength);
    for (const QChar c : shown) {
        require(c.unicode() >= 0x20 && c.unicode() != 0x7f);
        // Nothing that forces a direction of writing on what is shown around it.
        require(!(c.unicode() >= 0x202A && c.unicode() <= 0x202E) && !(c.unicode() >= 0x2066 && c.unicode() <= 0x2069));
    }

    // The bytes as a lead-in's CD-TEXT packs, for a disc of tracks 1 to 99 and 2 to 3, in
    // English and in no language listed.
    for (const auto &[first, last, language] : {std::tuple{1, 99, 0x09}, std::tuple{2, 3, 0}}) {
        const auto text = discTextFromPacks(std::span(data, size), first, last, language);
        if (text) {
            require(text->tracks.size() == static_cast<std::size_t>(last - first + 1));
            require(text->title.size() <= kMaxDiscTextLength);
            for (const TrackText &track : text->tracks)
                require(track.title.size() <= kMaxDiscTextLength && track.performer.size() <= kMaxDiscTextLength);
        }
    }

    // The bytes as a designation: whatever they are, they come back from the text unchanged.
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    require(designationBytes(designationFromBytes(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))))
            == bytes);

    // The bytes as the settings file.
    for (const std::string_view value : {"true", "false"})
        require(iniValue(withIniValue(bytes, "titles", "lookUpOnline", value), "titles", "lookUpOnline") == value);
    return 0;
}
