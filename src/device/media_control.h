#pragma once

#include <array>
#include <cstdint>

#include <QString>
#include <QTimer>
#include <QWidget>

#include "device/cd_audio_device.h"

class QToolButton;

namespace rondalin {

// Time formats the control reads and writes times in.
enum TimeFormatCode : int {
    kFormatMilliseconds = 0,
    kFormatMsf = 2,  // minutes, seconds, frames of the disc address
    kFormatFrames = 3,
    kFormatTmsf = 10,  // track, then minutes, seconds, frames within it
};

// The media control: a row of transport buttons over the CD audio device, driven through
// members and command words and reporting through events, in the form the window's
// handlers are written against.
class MediaControl : public QWidget {
    Q_OBJECT

public:
    enum class Button { Prev, Next, Play, Pause, Stop, Eject };
    static constexpr int kButtonCount = 6;

    explicit MediaControl(DeviceOptions options, QWidget *parent = nullptr);
    ~MediaControl() override;

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &designation) { m_fileName = designation; }

    // "Open", "Close", "Stop", "Play", "Pause" or "Eject"; false when the command failed.
    bool setCommand(const QString &word);
    QString Command() const { return m_command; }

    std::uint32_t From() const { return m_from; }
    void setFrom(std::uint32_t from);

    int Mode() { return m_device.mode(); }
    std::uint32_t Position();

    int TimeFormat() const { return m_timeFormat; }
    void setTimeFormat(int format);

    int Track() const { return m_track; }
    void setTrack(int track);

    int Tracks() const { return m_device.trackCount(); }
    std::uint32_t TrackLength() const;

    int UpdateInterval() const { return m_updateInterval; }
    void setUpdateInterval(int milliseconds);

    void SetFocus();

    // 0 when the last command succeeded. The window never looks at it.
    int Error() const { return m_error; }

    // What a click on one of the control's own buttons does: its event, then its own action.
    void press(Button button);
    QToolButton *button(Button which) const { return m_buttons[static_cast<std::size_t>(which)]; }

    CdAudioDevice &device() { return m_device; }

signals:
    void PrevClick(qint16 &Cancel);
    void NextClick(qint16 &Cancel);
    void PauseClick(qint16 &Cancel);
    void PlayCompleted(qint32 Errorcode);
    void StopCompleted(qint32 Errorcode);
    void StatusUpdate();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createButtons();
    void layoutButtons();
    bool playFromRequest();
    bool playTrack(int track);
    void stepForward();
    void stepBack(std::int32_t pressedAtLsn);
    std::uint32_t encodeLength(std::int32_t sectors) const;
    void onStatusTimer();

    CdAudioDevice m_device;
    QString m_fileName;
    QString m_command;
    std::uint32_t m_from = 0;
    bool m_fromPending = false;  // From was written since the last play
    int m_timeFormat = kFormatMsf;
    int m_track = 0;
    unsigned m_trackWrites = 0;  // lets the own Prev/Next actions tell whether a handler chose a track
    int m_updateInterval = 1000;
    int m_error = 0;
    QTimer m_statusTimer;
    std::array<QToolButton *, kButtonCount> m_buttons{};
    QToolButton *m_lastFocused = nullptr;
};

}  // namespace rondalin
