// SPDX-License-Identifier: GPL-3.0-or-later
#include "disc/labels.h"

namespace rondalin {

QString twoDigitField(unsigned number)
{
    return number < 10 ? QStringLiteral("0") + QString::number(number) : QString::number(number);
}

QString trackLabel(unsigned track, unsigned minutes, unsigned seconds)
{
    return QLatin1Char('[') + twoDigitField(track) + QLatin1Char(']') + twoDigitField(minutes)
        + QLatin1Char(':') + twoDigitField(seconds);
}

}  // namespace rondalin
