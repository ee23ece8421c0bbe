// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "files/settings_file.h"

namespace rondalin {

// The folder discs are saved in, remembered in the settings file the titles and the checks keep
// theirs in ([keep] folder=...), read and written as a SettingsFile.
class SaveFolderSetting {
public:
    // `settingsFile`, an absolute path; empty remembers nothing.
    explicit SaveFolderSetting(const QString &settingsFile = defaultSettingsFile());

    // The folder remembered, else the user's music folder, else the home folder.
    QString folder();
    // Remembers `folder` (an absolute path without control characters); false when it could not be.
    bool remember(const QString &folder);

    // rondalin/rondalin.conf in the user's configuration folder (XDG_CONFIG_HOME).
    static QString defaultSettingsFile();

private:
    SettingsFile m_settings;
};

}  // namespace rondalin
