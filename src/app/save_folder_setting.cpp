// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/save_folder_setting.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace rondalin {

namespace {

constexpr std::string_view kSection = "keep";
constexpr std::string_view kFolderKey = "folder";
// A path longer than the system takes is no folder of the user's.
constexpr qsizetype kMaxFolderBytes = 4096;

// A line break would end the setting's line; other control characters are no folder a user picked.
bool fitToRemember(const QString &folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || QFile::encodeName(folder).size() > kMaxFolderBytes)
        return false;
    for (const QChar c : folder) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

}  // namespace

SaveFolderSetting::SaveFolderSetting(const QString &settingsFile)
    : m_settings(QFile::encodeName(settingsFile).toStdString())
{
}

QString SaveFolderSetting::defaultSettingsFile()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return {};
    return base + QStringLiteral("/rondalin/rondalin.conf");
}

QString SaveFolderSetting::folder()
{
    if (const std::optional<std::string> value = m_settings.value(kSection, kFolderKey)) {
        const QString folder = QString::fromUtf8(*value);
        if (fitToRemember(folder))
            return folder;
    }
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    return music.isEmpty() ? QDir::homePath() : music;
}

bool SaveFolderSetting::remember(const QString &folder)
{
    return fitToRemember(folder) && m_settings.setValue(kSection, kFolderKey, folder.toUtf8().toStdString());
}

}  // namespace rondalin
