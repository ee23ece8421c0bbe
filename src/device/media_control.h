#pragma once

#include <cstdint>

#include <QObject>
#include <QString>
#include <QTimer>

#include "device/cd_audio_device.h"
#include "device/time_format.h"

namespace rondalin {

// The media control M: the CD audio device driven through members and command words and
// reporting through events, in the form the window's handlers are written against, and the
// own actions of its transport buttons. It has no widget: a row of buttons (a view) says
// which button was pressed (press) and shows the mode it is told (modeChanged).
class MediaControl : public QObject {
    Q_OBJECT

public:
    enum class Button { Prev, Next, Play, Pause, Stop, Eject };
    Q_ENUM(Button)
    static constexpr int kButtonCount = 6;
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

    // Asks the control's view for the keyboard focus.
    void SetFocus() { emit focusRequested(); }

    // 0 when the last command succeeded. The window never looks at it.
    int Error() const { return m_error; }

    // What a click on one of the control's own buttons does: its event, then its own action.
    void press(Button button);

    CdAudioDevice &device() { return m_device; }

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
    unsigned m_trackWrites = 0;  // lets the own Prev/Next actions tell whether a handler chose a track
    int m_updateInterval = kDefaultUpdateInterval;
    int m_error = 0;
    QTimer m_statusTimer;
};

}  // namespace rondalin
