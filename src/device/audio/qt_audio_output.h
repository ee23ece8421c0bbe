#pragma once

#include <cstdint>
#include <chrono>
#include <memory>

#include <QAudioFormat>
#include <QElapsedTimer>
#include <QTimer>

#include "device/audio/audio_output.h"
#include "device/audio/heard_ceiling.h"

QT_BEGIN_NAMESPACE
class QAudioSink;
QT_END_NAMESPACE

namespace rondalin {

class PcmSourceDevice;

// Plays through the system's default audio device with a QAudioSink that pulls from the
// source (44.1 kHz, 16-bit signed, stereo).
//
// Qt 6.4's PulseAudio sink wakes every 20 ms while it pulls and hands the server 20 ms at a
// time, whatever the buffer; on a small machine those wake-ups are most of what playing
// costs. So the buffer is large and the sink is filled in one go, then left to rest while a
// third of it plays: a few wake-ups a second instead of fifty. Pause and stop are still
// immediate, since the server drops what is buffered.
class QtAudioOutput : public AudioOutput {
public:
    // The latency asked of the sound server, which splits it between the stream's buffer
    // and the device's: PulseAudio grants a stream buffer of about 1 s for it.
    static constexpr int kBufferMs = 2000;
    // The share of the granted buffer that plays while the sink rests.
    static constexpr int kRestPercent = 33;

    QtAudioOutput();
    ~QtAudioOutput() override;

    static QAudioFormat pcmFormat();

    bool start(PcmSource &source) override;
    void pause() override;
    void resume() override;
    void stop() override;
    std::int64_t playedBytes() const override;

private:
    std::int64_t measurePlayed() const;
    std::int64_t playNs() const;
    void halt();
    void checkForStall();
    void checkForEnd();

    // Declared before the sink so that the sink, which reads from it, goes first.
    std::unique_ptr<PcmSourceDevice> m_device;
    std::unique_ptr<QAudioSink> m_sink;
    // How long the output has played, pauses left out.
    QElapsedTimer m_sinceResume;
    std::int64_t m_playedNsBeforePause = 0;
    HeardCeiling m_ceiling;
    // Looks now and then that the stream still moves; see checkForStall.
    QTimer m_stallCheck;
    std::int64_t m_handedAtCheck = -1;
    std::int64_t m_heardAtCheck = -1;
    static constexpr std::chrono::milliseconds kDrainGrace{1500};
    int m_stillChecks = 0;
    std::chrono::milliseconds m_rest{0};
    // The last figure handed out: what has been heard never shrinks, and it stands while the
    // sink is suspended or stopped.
    mutable std::int64_t m_played = 0;
};

}  // namespace rondalin
