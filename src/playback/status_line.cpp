// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/status_line.h"

#include "disc/labels.h"

namespace rondalin {

QString statusLine(unsigned track, unsigned minutes, unsigned seconds, unsigned lengthMinutes,
                   unsigned lengthSeconds)
{
    return trackLabel(track, minutes, seconds) + QLatin1Char('(') + twoDigitField(lengthMinutes)
        + QLatin1Char(':') + twoDigitField(lengthSeconds) + QLatin1Char(')');
}

}  // namespace rondalin
