/*
 * Builds the bracketed track-and-time text from zero-padded fields and reads a track number back
 * from a fixed place in a caption.
 */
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

int trackNumberFromCaption(QStringView caption)
{
    // mid() stops at the caption's end, so an empty or one-character caption gives an empty view
    // and the result stays 0.
    const QStringView digits = caption.mid(1, 2);
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == QLatin1Char(' '))
        ++i;
    int number = 0;
    for (; i < digits.size(); ++i) {
        const char16_t c = digits[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        number = number * 10 + (c - u'0');
    }
    return number;
}

}  // namespace rondalin
