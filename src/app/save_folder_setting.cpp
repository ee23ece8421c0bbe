// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/save_folder_setting.h"

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "files/ini_text.h"

namespace rondalin {

namespace {

constexpr std::string_view kSection = "keep";
constexpr std::string_view kFolderKey = "folder";
constexpr std::int64_t kMaxSettingsBytes = 64 * 1024;
constexpr mode_t kSettingsClosedTo = 022;
// A path longer than the system takes is no folder of the user's.
constexpr qsizetype kMaxFolderBytes = 4096;

std::filesystem::path pathOf(const QString &file)
{
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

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

SaveFolderSetting::SaveFolderSetting(QString settingsFile) : m_file(std::move(settingsFile))
{
    if (!m_file.isEmpty() && !QDir::isAbsolutePath(m_file))
        m_file.clear();
}

QString SaveFolderSetting::defaultSettingsFile()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return {};
    return base + QStringLiteral("/rondalin/rondalin.conf");
}

HeldFolder *SaveFolderSetting::settingsFolder(HeldFolder::Make make)
{
    if (m_file.isEmpty())
        return nullptr;
    if (!m_folder || m_folder->isGone())
        m_folder = HeldFolder::open(pathOf(m_file).parent_path(), kSettingsClosedTo, make);
    return m_folder ? &*m_folder : nullptr;
}

QString SaveFolderSetting::folder()
{
    if (HeldFolder *held = settingsFolder(HeldFolder::Make::No)) {
        const std::optional<std::string> text = held->read(pathOf(m_file).filename(), kMaxSettingsBytes);
        const std::optional<std::string> value = text ? iniValue(*text, kSection, kFolderKey) : std::nullopt;
        if (value) {
            const QString folder = QString::fromUtf8(*value);
            if (fitToRemember(folder))
                return folder;
        }
    }
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    return music.isEmpty() ? QDir::homePath() : music;
}

bool SaveFolderSetting::remember(const QString &folder)
{
    if (!fitToRemember(folder))
        return false;
    HeldFolder *held = settingsFolder(HeldFolder::Make::Yes);
    if (!held)
        return false;
    const std::string name = pathOf(m_file).filename();
    const std::string text = held->read(name, kMaxSettingsBytes).value_or(std::string());
    return held->replace(name, withIniValue(text, kSection, kFolderKey, folder.toUtf8().toStdString()));
}

}  // namespace rondalin
