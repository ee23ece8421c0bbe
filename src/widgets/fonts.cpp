// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/fonts.h"

#include <QFontDatabase>

namespace rondalin {

namespace {

// In order of preference; fontconfig may list a family under its English or Japanese name.
const char16_t *const kGothicFamilies[] = {
    u"ＭＳ ゴシック", u"MS Gothic",  u"Noto Sans Mono CJK JP", u"IPAGothic",
    u"IPAゴシック",   u"VL Gothic", u"VL ゴシック",
};

}  // namespace

std::optional<QString> pickGothicFamily(const QStringList &installed)
{
    // Preference is the outer loop, so it outranks installed order: {"IPAGothic", "MS Gothic"}
    // gives "MS Gothic".
    for (const char16_t *family : kGothicFamilies) {
        const QString name = QString::fromUtf16(family);
        for (const QString &candidate : installed) {
            // Returns the installed spelling, not the table's.
            if (candidate.compare(name, Qt::CaseInsensitive) == 0)
                return candidate;
        }
    }
    return std::nullopt;
}

QFont gothicFont(int pointSize)
{
    const std::optional<QString> family = pickGothicFamily(QFontDatabase::families());
    QFont font = family ? QFont(*family) : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(pointSize);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

}  // namespace rondalin
