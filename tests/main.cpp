// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "app/translations.h"
#include "titles/online/network_service.h"

// One QApplication for the whole run, so widget tests and device tests share an event loop.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Config and cache folders of the run's own: no window a test makes reads or writes the
    // user's settings or cached titles, nor looks titles up online because the user chose so.
    QTemporaryDir home;
    if (home.isValid()) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    }
    qunsetenv("RONDALIN_MUSICBRAINZ_URL");
    qunsetenv("RONDALIN_COVER_ART_URL");
    QApplication app(argc, argv);
    // The network half of the titles' lookup is linked in here, not loaded as the program's.
    rondalin::provideOnlineService(&rondalin::networkService());
    // The English plural forms the program always loads ("1 minute"), and no other language,
    // whatever the machine's locale: the tests read the source texts.
    const auto english = rondalin::playerTranslator(QLocale(QLocale::English));
    if (english)
        QCoreApplication::installTranslator(english.get());
    return RUN_ALL_TESTS();
}
