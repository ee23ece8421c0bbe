// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

#include <QString>

namespace rondalin {

// The longest title or name kept from a disc: CD-TEXT holds at most 160 characters a field,
// and anything longer came from a broken disc or image.
constexpr qsizetype kMaxDiscTextLength = 160;

struct TrackText {
    QString title;
    QString performer;
};

// The titles a disc carries (CD-TEXT): the disc's own and its tracks', by position on the
// disc (tracks[0] is the first track). Empty where the disc names nothing.
struct DiscText {
    QString title;
    QString performer;
    std::vector<TrackText> tracks;
    // For titles looked up online, MusicBrainz's id of the release they came from (its cover
    // is found by it); empty for a disc's own. Not a title: an empty text may have one.
    QString releaseId = {};
    // For titles looked up online, the year the release came out ("2001"), where MusicBrainz
    // gives its date; four digits or empty.
    QString year = {};

    bool isEmpty() const;
};

// What a player shows for one track.
struct TrackNames {
    QString title;      // the track's title, or "Track n" when the disc names none
    QString performer;  // the track's performer, else the disc's; may be empty
    QString album;      // the disc's title; may be empty
};

// Names for track `track` (counted from 1) of a disc with `text`, which may be null (a disc
// without CD-TEXT). A track the text does not reach reads "Track n" too.
TrackNames trackNames(const DiscText *text, int track);
QString trackTitle(const DiscText *text, int track);

// A field as a disc or image gave it, made fit to show: UTF-8 (bytes that are not UTF-8 are
// read as Latin-1), without the characters that force a direction of writing (embeddings,
// overrides, isolates), control characters and runs of white space made one space, trimmed, at
// most kMaxDiscTextLength characters. libcdio reads a cue sheet as Latin-1 and hands out UTF-8, so a sheet written in
// UTF-8 comes back encoded twice; that is undone here.
QString tidyDiscText(std::string_view raw);
// Text already decoded made fit to show as tidyDiscText does: control characters and runs of
// white space made one space, trimmed, at most kMaxDiscTextLength characters.
QString tidyText(const QString &text);

}  // namespace rondalin
