// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QStringView>

#include "disc/disc_text.h"

namespace rondalin {

// The largest answer to a disc id lookup read; MusicBrainz's answers for a disc run to tens
// of kilobytes, a box set's release with every recording to a few hundred.
constexpr qsizetype kMaxReplyBytes = 2 * 1024 * 1024;

enum class ReplyKind {
    Found,     // a release whose medium holds the disc, with at least one title
    NotFound,  // a well-formed answer that names no such release
    Malformed, // not the JSON shape of a disc id lookup, or too large
};

struct ReplyReading {
    ReplyKind kind = ReplyKind::Malformed;
    // For Found: tidied titles, tracks by their position on the medium, and the release's id
    // when it is shaped as one (isMusicBrainzId), else none.
    DiscText text;
};

// Whether `text` is shaped as a MusicBrainz id (a release's, say): 36 characters, lower-case
// hexadecimal digits in groups of 8, 4, 4, 4 and 12 parted by '-'. Only such an id goes into an
// address or a file name.
bool isMusicBrainzId(QStringView text);

// The year of a MusicBrainz date ("2001", "2001-05" or "2001-05-04"), or empty when `date` is
// not of that shape.
QString yearOfDate(QStringView date);

// Reads MusicBrainz's answer to `discid/<discId>?inc=recordings+artist-credits` (web service
// version 2, JSON). Of several releases, the first with a medium that lists `discId` among its
// discs gives the titles, and the year of its date. Every field is checked for its type; a field of the wrong type reads
// as missing. Titles are tidied as CD-TEXT is. A track's performer is its own artist credit,
// else its recording's; the disc's is the release's.
ReplyReading readDiscIdReply(QByteArrayView body, QStringView discId);

}  // namespace rondalin
