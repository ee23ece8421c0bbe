// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace rondalin {

// Tooltips show disc text and designations, which anyone who makes a disc or names a file
// writes; Qt reads a tooltip as markup whenever it looks like some, restyling it and loading the
// images it names. Once installed (by the window, for the whole application), every widget's
// tooltip is shown as the plain text it holds; the widgets keep their plain tooltip text.
void installPlainToolTips();

// `plain` as markup that shows exactly it: every character literal, its line breaks kept.
QString plainToolTipMarkup(const QString &plain);

}  // namespace rondalin
