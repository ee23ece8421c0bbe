// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include "disc/reason.h"

namespace rondalin {

class CdAudioDevice;
class DriveSelector;
class MediaControl;
class StatusBar;
class Toolbar;

// Tells a screen reader of the changes that are neither a transport press nor a play going on
// by itself, each once, in words: a drive or disc image picked (which one), Reload, a disc put
// in or swapped, a tray closed. Then, as after a press, what plays once the disc starts, or the
// status that stands when nothing starts. Window's thread.
class ChangeAnnouncer : public QObject {
    Q_OBJECT

public:
    ChangeAnnouncer(MediaControl &media, DriveSelector &drives, Toolbar &toolbar, StatusBar &bar,
                    QObject *parent = nullptr);

    // Tells that the drive or image at `designation` was picked.
    void tellDrivePicked(const QString &designation);

    // The words for each change, in the user's language.
    static QString drivePickedText(const QString &designation);
    static QString reloadText();
    static QString discInText(int tracks);
    static QString trayClosedText();

private:
    void tell(const QString &what);
    void discChanged();
    void reasonChanged(const PlayerReason &reason);

    MediaControl &m_media;
    StatusBar &m_bar;
    QTimer m_nothingPlays;  // the status is told when no play follows a change
    bool m_awaitingPlay = false;
    ReasonKind m_reason = ReasonKind::None;
};

}  // namespace rondalin
