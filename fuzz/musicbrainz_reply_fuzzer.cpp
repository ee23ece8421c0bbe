// SPDX-License-Identifier: GPL-3.0-or-later
// MusicBrainz's answer to a disc id lookup from arbitrary bytes, the first bytes naming the
// disc id looked for: whatever comes back is fit to show (no control characters, no field
// longer than a CD-TEXT field, no track past 99), and a disc said to be found names something.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArrayView>
#include <QString>

#include "disc/disc_limits.h"
#include "titles/musicbrainz_reply.h"

using namespace rondalin;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void requireShowable(const QString &text)
{
    require(text.size() <= kMaxDiscTextLength);
    for (const QChar c : text)
        require(c.category() != QChar::Other_Control);
    require(text == text.trimmed());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    constexpr std::size_t kIdLength = 28;
    if (size < kIdLength)
        return 0;
    const QString discId = QString::fromLatin1(reinterpret_cast<const char *>(data), kIdLength);
    const QByteArrayView body(reinterpret_cast<const char *>(data) + kIdLength, static_cast<qsizetype>(size - kIdLength));
    const ReplyReading reading = readDiscIdReply(body, discId);
    if (reading.kind != ReplyKind::Found) {
        require(reading.text.isEmpty());
        return 0;
    }
    require(!reading.text.isEmpty());
    require(reading.text.tracks.size() <= static_cast<std::size_t>(kMaxTracks));
    requireShowable(reading.text.title);
    requireShowable(reading.text.performer);
    for (const TrackText &track : reading.text.tracks) {
        requireShowable(track.title);
        requireShowable(track.performer);
    }
    return 0;
}
