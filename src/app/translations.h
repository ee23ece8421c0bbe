// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QLocale>
#include <QTranslator>

class QCoreApplication;

namespace rondalin {

// The player's own texts in the first of the locale's languages it speaks (the program is
// built with them), or nothing when it speaks none of them. English gives the plural forms
// of the English texts ("1 minute", "2 minutes"), which every other language falls back on.
std::unique_ptr<QTranslator> playerTranslator(const QLocale &locale);

// Qt's own texts (the scroll bar's menu, standard dialogs) from the system's Qt translations,
// or nothing when they are not installed for the locale.
std::unique_ptr<QTranslator> qtTranslator(const QLocale &locale);

// Installs them for the application's life: English, and over it the user's language as
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG name it; none but English under LANG=C. Call it
// before any window is made: texts are set as widgets are.
void installTranslations(QCoreApplication &app);

}  // namespace rondalin
