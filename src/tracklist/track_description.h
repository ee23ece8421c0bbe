// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QString>
#include <QStringView>

#include "disc/disc_text.h"
#include "state/player_state.h"

namespace rondalin {

// Whether the track a button shows is the one being heard.
enum class TrackActivity { None, Playing, Paused };

// "3 minutes 7 seconds", "1 minute 0 seconds".
QString spokenLength(int minutes, int seconds);

// The description a screen reader gives a track button, from the track it shows and the
// disc's titles: "Track 4, 3 minutes 7 seconds, Title", with ", pre-emphasis" for a track
// mastered with it and ", playing" or ", paused" for the track being heard. Empty for a button
// that shows no track (`track` null).
QString trackButtonDescription(const TrackRow *track, const DiscText *text, TrackActivity activity,
                               bool preEmphasis = false);

// A tooltip for a track: its title, and its performer on a line of its own; "Pre-emphasis" on
// a last line for a track mastered with it.
QString trackToolTip(const TrackNames &names, bool preEmphasis = false);

}  // namespace rondalin
