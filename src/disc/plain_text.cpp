// SPDX-License-Identifier: GPL-3.0-or-later
#include "disc/plain_text.h"

#include <QStringList>

namespace rondalin {

namespace {

bool isJoiner(QChar c)
{
    return c.unicode() == 0x200C || c.unicode() == 0x200D;
}

}  // namespace

QString plainText(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        const bool hidden = category == QChar::Other_Control || (category == QChar::Other_Format && !isJoiner(c));
        plain.append(hidden ? QChar(u'?') : c);
    }
    return plain;
}

QString plainLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = plainText(line);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace rondalin
