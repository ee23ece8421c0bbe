// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace rondalin {

namespace {

// Where the build puts the compiled translations among the program's resources.
const QString kPlayerTranslations = QStringLiteral(":/rondalin/translations");

std::unique_ptr<QTranslator> loaded(const QLocale &locale, const QString &name, const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, name, QStringLiteral("_"), folder))
        return nullptr;
    return translator;
}

}  // namespace

std::unique_ptr<QTranslator> playerTranslator(const QLocale &locale)
{
    return loaded(locale, QStringLiteral("rondalin"), kPlayerTranslations);
}

std::unique_ptr<QTranslator> qtTranslator(const QLocale &locale)
{
    return loaded(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void installTranslations(QCoreApplication &app)
{
    const QLocale locale = QLocale::system();
    // LANG=C (or LC_ALL, LC_MESSAGES) asks for the program's own texts, as with gettext, even
    // where LANGUAGE names another language: Qt would still take LANGUAGE's.
    const bool english = locale.language() == QLocale::C || locale.language() == QLocale::English;
    // The last installed is asked first.
    std::unique_ptr<QTranslator> translators[] = {english ? nullptr : qtTranslator(locale),
                                                  playerTranslator(QLocale(QLocale::English)),
                                                  english ? nullptr : playerTranslator(locale)};
    for (auto &translator : translators) {
        if (translator && QCoreApplication::installTranslator(translator.get()))
            translator.release()->setParent(&app);
    }
}

}  // namespace rondalin
