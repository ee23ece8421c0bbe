// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

#include "desktop/player_window.h"

namespace rondalin {

// The MPRIS2 root interface: who the player is, and raising or closing its window.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

public:
    // `service` is the object registered on the bus; `window` the player's main window.
    MprisRootAdaptor(QObject *service, PlayerWindow &window);

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const { return QStringLiteral("Rondalin"); }
    QString DesktopEntry() const { return QStringLiteral("rondalin"); }
    // Disc images, cue sheets and cdrdao TOC files, opened as files.
    QStringList SupportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList SupportedMimeTypes() const
    {
        return {QStringLiteral("application/x-cue"), QStringLiteral("application/x-cdrdao-toc")};
    }

public slots:
    void Raise();
    void Quit();

private:
    PlayerWindow &m_window;
};

}  // namespace rondalin
