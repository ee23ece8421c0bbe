// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/change_announcer.h"

#include <QFileInfo>

#include "device/cd_audio_device.h"
#include "device/media_control.h"
#include "widgets/drive_selector.h"
#include "widgets/status_bar.h"
#include "widgets/toolbar.h"

namespace rondalin {

namespace {

// The status run starts a disc it finds stopped within a second; a little more, and nothing
// is going to play.
constexpr int kPlayAwaitedMs = 1500;
constexpr int kReloadPosition = 1;

}  // namespace

ChangeAnnouncer::ChangeAnnouncer(MediaControl &media, DriveSelector &drives, Toolbar &toolbar, StatusBar &bar,
                                 QObject *parent)
    : QObject(parent), m_media(media), m_bar(bar)
{
    m_nothingPlays.setSingleShot(true);
    m_nothingPlays.setInterval(kPlayAwaitedMs);
    connect(&m_nothingPlays, &QTimer::timeout, this, [this] {
        if (std::exchange(m_awaitingPlay, false))
            m_bar.announceStatusSoon();
    });
    // Connected after the window's own handlers, so told once they have done their work.
    connect(&drives, &DriveSelector::changed, this, [this, &drives] { tellDrivePicked(drives.designation()); });
    connect(&toolbar, &Toolbar::ButtonClick, this, [this](int position) {
        if (position == kReloadPosition)
            tell(reloadText());
    });
    CdAudioDevice &device = media.device();
    connect(&device, &CdAudioDevice::playRequested, this, [this] {
        if (!std::exchange(m_awaitingPlay, false))
            return;
        m_nothingPlays.stop();
        m_bar.announceStatusSoon();
    });
    // After the list has followed the disc, which is queued too.
    connect(&media, &MediaControl::discChanged, this, &ChangeAnnouncer::discChanged, Qt::QueuedConnection);
    connect(&device, &CdAudioDevice::reasonChanged, this, &ChangeAnnouncer::reasonChanged);
    m_reason = device.reason().kind;
}

void ChangeAnnouncer::tellDrivePicked(const QString &designation)
{
    tell(drivePickedText(designation));
}

void ChangeAnnouncer::tell(const QString &what)
{
    m_bar.announce(what);
    m_awaitingPlay = true;
    m_nothingPlays.start();
}

void ChangeAnnouncer::discChanged()
{
    const int tracks = m_media.Tracks();
    if (tracks > 0)
        tell(discInText(tracks));
}

// A tray that closes is told; what it closed on follows (a disc, or the note that it is empty).
void ChangeAnnouncer::reasonChanged(const PlayerReason &reason)
{
    const ReasonKind before = std::exchange(m_reason, reason.kind);
    if (before == ReasonKind::TrayOpen && reason.kind != ReasonKind::TrayOpen)
        m_bar.announce(trayClosedText());
}

// A drive by its device's name ("Drive sr1"), a disc image by its file's ("Disc image Live.cue").
QString ChangeAnnouncer::drivePickedText(const QString &designation)
{
    const QString name = QFileInfo(designation).fileName();
    if (designation.startsWith(QLatin1String("/dev/")))
        return tr("Drive %1").arg(name);
    return tr("Disc image %1").arg(name.isEmpty() ? designation : name);
}

QString ChangeAnnouncer::reloadText()
{
    return tr("Disc read again");
}

QString ChangeAnnouncer::discInText(int tracks)
{
    return tr("A disc is in: %n track(s)", nullptr, tracks);
}

QString ChangeAnnouncer::trayClosedText()
{
    return tr("Tray closed");
}

}  // namespace rondalin
