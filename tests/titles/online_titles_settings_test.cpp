// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "support/full_disk.h"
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

// A choice that cannot be written holds for the run, is told, and the next start takes the one
// the file kept; once a choice is saved again, nothing more is told.
TEST(OnlineTitlesSettings, AChoiceThatCannotBeSavedHoldsForTheRunAndIsTold)
{
    for (const bool on : {false, true}) {
        QTemporaryDir home;
        const OnlineTitlesOptions options = optionsIn(home);
        OnlineTitles titles(options);
        // Turning off is tried from a saved on, turning on from nothing saved.
        if (!on)
            titles.setEnabled(true);
        ASSERT_EQ(OnlineTitles(options).enabled(), !on);
        QSignalSpy told(&titles, &OnlineTitles::unsavedChoiceChanged);
        {
            testing::FullDisk full;
            ASSERT_TRUE(full.holds());
            titles.setEnabled(on);
        }
        EXPECT_EQ(titles.enabled(), on) << on;
        EXPECT_EQ(titles.unsavedChoice(), std::optional(on)) << on;
        EXPECT_EQ(told.count(), 1) << on;
        EXPECT_EQ(OnlineTitles(options).enabled(), !on) << "the next start follows the file";
        const QDir folder = QFileInfo(options.settingsFile).absoluteDir();
        EXPECT_LE(folder.entryList(QDir::Files | QDir::Hidden).size(), 1) << "a temporary was left behind";

        titles.setEnabled(!on);
        titles.setEnabled(on);
        EXPECT_EQ(titles.unsavedChoice(), std::nullopt) << on;
        EXPECT_EQ(told.count(), 2) << on;
        EXPECT_EQ(OnlineTitles(options).enabled(), on) << on;
    }
}

}  // namespace
}  // namespace rondalin
