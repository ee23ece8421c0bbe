// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace rondalin {

// "0" and the digit below 10, plain decimal otherwise: 7 -> "07", 12 -> "12", 255 -> "255".
QString twoDigitField(unsigned number);

// "[" track "]" minutes ":" seconds, each a two-digit field: [04]03:07.
QString trackLabel(unsigned track, unsigned minutes, unsigned seconds);

}  // namespace rondalin
