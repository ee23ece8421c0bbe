// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/player_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace rondalin {

namespace {

const QString kIcon = QStringLiteral("icons/hicolor/256x256/apps/rondalin.png");

QString findIcon()
{
    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + kIcon);
    if (QFileInfo(beside).isFile())
        return beside;
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, kIcon);
    return QFileInfo(found).isAbsolute() ? found : QString();
}

}  // namespace

QString playerIconFile()
{
    static const QString file = findIcon();
    return file;
}

}  // namespace rondalin
