#pragma once

#include <QString>
#include <QStringView>

namespace rondalin {

// "0" and the digit below 10, plain decimal otherwise: 7 -> "07", 12 -> "12", 255 -> "255".
QString twoDigitField(unsigned number);

// "[" track "]" minutes ":" seconds, each a two-digit field: [04]03:07.
QString trackLabel(unsigned track, unsigned minutes, unsigned seconds);

// The number written in a caption's 2nd and 3rd characters, read as leading decimal digits
// after optional spaces; 0 when there are none. "[07]04:12" -> 7, "[7]" -> 7, "Command1" -> 0.
// Never more than 99, never negative, whatever the caption holds.
int trackNumberFromCaption(QStringView caption);

}  // namespace rondalin
