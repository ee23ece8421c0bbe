// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>
#include <QString>

namespace rondalin {

// Tooltips show disc text and designations, which anyone who makes a disc or names a file
// writes; Qt reads a tooltip as markup whenever it looks like some, restyling it and loading the
// images it names. Once installed (by the window, for the whole application), every widget's
// tooltip is shown as the plain text it holds; the widgets keep their plain tooltip text. The
// tooltips' colours follow the application's palette from then on (toolTipPaletteFor).
void installPlainToolTips();

// The colours a tooltip is drawn in under `application`'s palette, from `toolTip`'s: kept
// where they are light on a light window or dark on a dark one; else (a dark theme that left
// Qt's light yellow in place, or the other way round) the window's own colours, a shade
// apart from the window so that the tip still stands out.
QPalette toolTipPaletteFor(const QPalette &application, const QPalette &toolTip);

// `plain` as markup that shows exactly it: every character literal, its line breaks kept.
QString plainToolTipMarkup(const QString &plain);

}  // namespace rondalin
