#pragma once

#include <optional>

#include <QString>
#include <QStringView>

#include "disc/disc_text.h"

namespace rondalin {

// What a track button's caption says, when it is a track label ("[04]03:07").
struct CaptionParts {
    int track = 0;
    int minutes = 0;
    int seconds = 0;
};
std::optional<CaptionParts> readTrackLabel(QStringView caption);

// Whether the track a button shows is the one being heard.
enum class TrackActivity { None, Playing, Paused };

// "3 minutes 7 seconds", "1 minute 0 seconds".
QString spokenLength(int minutes, int seconds);

// The description a screen reader gives a track button, from its caption and the disc's
// titles: "Track 4, 3 minutes 7 seconds, Title", with ", pre-emphasis" for a track mastered
// with it and ", playing" or ", paused" for the track being heard. Empty for a caption that is
// not a track label (an empty button).
QString trackButtonDescription(QStringView caption, const DiscText *text, TrackActivity activity,
                               bool preEmphasis = false);

// A tooltip for a track: its title, and its performer on a line of its own; "Pre-emphasis" on
// a last line for a track mastered with it.
QString trackToolTip(const TrackNames &names, bool preEmphasis = false);

}  // namespace rondalin
