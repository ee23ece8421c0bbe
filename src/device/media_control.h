// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include <QObject>
#include <QString>
#include <QTimer>

#include "device/cd_audio_device.h"
#include "device/time_format.h"
#include "disc/transport.h"

namespace rondalin {

// The sector being heard and the track it lies in (0 on a disc with no tracks), read once.
struct HeardPosition {
    std::int32_t lsn = 0;
    int track = 0;
};

// The media control M: the CD audio device driven through members and command words and
// reporting through events, in the form the window's handlers are written against, and the
// actions its transport buttons take by themselves. It has no widget: a row of buttons (a
// view) says which button was pressed (press) and shows the mode it is told (modeChanged).
class MediaControl : public QObject {
    Q_OBJECT

public:
    // Named below the device (disc/transport.h), so that views name a button without the device.
    using Button = TransportButton;
    static constexpr int kButtonCount = kTransportButtonCount;
    // The status interval the control starts with.
    static constexpr int kDefaultUpdateInterval = 1000;

    explicit MediaControl(DeviceOptions options, QObject *parent = nullptr);
    ~MediaControl() override;

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &designation) { m_fileName = designation; }

    // "Open", "Close", "Stop", "Play", "Pause" or "Eject"; false when the command failed.
    bool setCommand(const QString &word);
    QString Command() const { return m_command; }

    std::uint32_t From() const { return m_from; }
    void setFrom(std::uint32_t from);

    int Mode() const { return m_device.mode(); }
    std::uint32_t Position() const;

    int TimeFormat() const { return m_timeFormat; }
    // Formats the control does not know are refused; the format stays as it was.
    void setTimeFormat(int format);

    int Track() const { return m_track; }
    void setTrack(int track);

    int Tracks() const { return m_device.trackCount(); }
    std::uint32_t TrackLength() const;

    int UpdateInterval() const { return m_updateInterval; }
    void setUpdateInterval(int milliseconds);

    // Raises StatusUpdate now, as the interval's timer would, and times the next one from
    // here; nothing while the interval is 0. Start-up uses it so that a disc plays as soon as
    // the window is shown rather than a whole interval later.
    void updateStatusNow();

    // Plays track `track` from `sectors` into it, to the end of the disc, as Track, From and
    // "Play" would, without a From to be read back: Track is left as the handler set it, so a
    // transport button's own step still follows when the handler chose no track. From then
    // reads where the play began. False for a place that is not on the disc's audio.
    bool playTrackFrom(int track, std::int32_t sectors = 0);

    // Asks the control's view for the keyboard focus.
    void SetFocus() { emit focusRequested(); }

    // 0 when the last command succeeded. The window never looks at it.
    int Error() const { return m_error; }

    // What a click on one of the transport buttons does: its event, then what the button
    // does by itself. Plays asked for on the way start once, when control returns to the
    // event loop, so one press makes one play.
    void press(Button button);

    CdAudioDevice &device() { return m_device; }

    // What is being heard. While a status event runs, the one reading it was raised with, so
    // that the status line, the track buttons and the desktop show the same moment; a
    // command given meanwhile reads afresh.
    HeardPosition heard() const;

signals:
    void PrevClick(qint16 &Cancel);
    void NextClick(qint16 &Cancel);
    void PauseClick(qint16 &Cancel);
    void PlayCompleted(qint32 Errorcode);
    void StopCompleted(qint32 Errorcode);
    void StatusUpdate();

    // The drive's disc changed, went or its tray opened, as the device found by itself.
    void discChanged();

    // For the view.
    void modeChanged(int mode);
    void focusRequested();

private:
    bool playFromRequest();
    bool playTrack(int track);
    int audioTrackBeside(int track, int step) const;
    void stepForward();
    void stepBack(std::int32_t pressedAtLsn);
    void onStatusTimer();

    CdAudioDevice m_device;
    QString m_fileName;
    QString m_command;
    std::uint32_t m_from = 0;
    bool m_fromPending = false;  // From was written since the last play
    int m_timeFormat = kFormatMsf;
    int m_track = 0;
    unsigned m_trackWrites = 0;  // lets Prev and Next tell, after their events, whether a handler chose a track
    int m_updateInterval = kDefaultUpdateInterval;
    int m_error = 0;
    QTimer m_statusTimer;
    std::optional<HeardPosition> m_statusReading;  // held while StatusUpdate runs
};

}  // namespace rondalin
