// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "titles/online_titles.h"

namespace rondalin {
namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

OnlineTitlesOptions optionsIn(const QTemporaryDir &home)
{
    return {home.filePath(QStringLiteral("config/rondalin/rondalin.conf")), home.filePath(QStringLiteral("cache")), {}, {}};
}

// What a start reads and what turning lookups on writes, with the settings file tampered with.
TEST(OnlineTitlesSettings, TheChoiceIsReadWithoutFollowingOrWaitingAndWrittenInPlaceOfWhatWasThere)
{
    struct Case {
        const char *name;
        // Puts something at `file`, with `canary` the user's own file elsewhere.
        bool (*plant)(const QString &file, const QString &canary);
        bool onAtStart;
    };
    const Case cases[] = {
        {"nothing there", [](const QString &, const QString &) { return true; }, false},
        {"as the program writes it", [](const QString &file, const QString &) { return write(file, "[titles]\nlookUpOnline=true\n"); }, true},
        {"a link to a file that says on",
         [](const QString &file, const QString &canary) { return write(canary, "[titles]\nlookUpOnline=true\n") && QFile::link(canary, file); },
         false},
        {"a FIFO", [](const QString &file, const QString &) { return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0; }, false},
        {"a folder", [](const QString &file, const QString &) { return QDir().mkdir(file); }, false},
    };
    for (const Case &c : cases) {
        QTemporaryDir home;
        const OnlineTitlesOptions options = optionsIn(home);
        const QString canary = home.filePath(QStringLiteral("canary"));
        ASSERT_TRUE(write(canary, "canary\n"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(options.settingsFile).absolutePath()));
        ASSERT_TRUE(c.plant(options.settingsFile, canary)) << c.name;
        const QByteArray canaryBefore = contentOf(canary);

        OnlineTitles titles(options);
        EXPECT_EQ(titles.enabled(), c.onAtStart) << c.name;
        titles.setEnabled(!c.onAtStart);
        titles.setEnabled(true);
        EXPECT_EQ(contentOf(canary), canaryBefore) << c.name;
        if (QFileInfo(options.settingsFile).isDir())
            continue;  // nothing of ours can be put in its place
        EXPECT_TRUE(QFileInfo(options.settingsFile).isFile() && !QFileInfo(options.settingsFile).isSymLink()) << c.name;
        EXPECT_TRUE(OnlineTitles(options).enabled()) << c.name;
        const QSettings settings(options.settingsFile, QSettings::IniFormat);
        EXPECT_EQ(settings.value(QStringLiteral("titles/lookUpOnline")).toString(), "true") << c.name;
    }
}

TEST(OnlineTitlesSettings, WhatElseTheFileSaysIsKept)
{
    QTemporaryDir home;
    const OnlineTitlesOptions options = optionsIn(home);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(options.settingsFile).absolutePath()));
    ASSERT_TRUE(write(options.settingsFile, "; mine\n[titles]\nlookUpOnline=false\n\n[window]\nx=12\n"));
    OnlineTitles(options).setEnabled(true);
    EXPECT_EQ(contentOf(options.settingsFile), "; mine\n[titles]\nlookUpOnline=true\n\n[window]\nx=12\n");
}

}  // namespace
}  // namespace rondalin
