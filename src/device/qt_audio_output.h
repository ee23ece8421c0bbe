#pragma once

#include <cstdint>
#include <memory>

#include <QAudioFormat>

#include "device/audio_output.h"

QT_BEGIN_NAMESPACE
class QAudioSink;
QT_END_NAMESPACE

namespace rondalin {

class PcmSourceDevice;

// Plays through the system's default audio device with a QAudioSink that pulls from the
// source (44.1 kHz, 16-bit signed, stereo).
class QtAudioOutput : public AudioOutput {
public:
    // The latency asked of the sound server, which splits it between the stream's buffer and
    // the device's (PulseAudio grants a stream buffer of about 145 ms for it). Enough to ride
    // out a busy window thread, small enough that pause and stop are heard at once.
    static constexpr int kBufferMs = 250;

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
    void halt();

    // Declared before the sink so that the sink, which reads from it, goes first.
    std::unique_ptr<PcmSourceDevice> m_device;
    std::unique_ptr<QAudioSink> m_sink;
    // The last figure handed out: what has been heard never shrinks, and it stands while the
    // sink is suspended or stopped.
    mutable std::int64_t m_played = 0;
};

}  // namespace rondalin
