#pragma once

#include <cstdint>
#include <memory>

#include <QTimer>

#include "device/audio/audio_output.h"
#include "device/audio/clock_output.h"
#include "device/audio/pulse_audio_output.h"
#include "device/audio/replay_source.h"

namespace rondalin {

// The player's output, made once for the device's life: the sound server when there is one,
// else a silent clock so that the player still plays.
//
// A server that goes away mid-play is replaced by the one that is there now, or by the clock
// until one comes back: the play goes on from what was heard, the part the old stream had
// not yet played first. While the clock stands in during a play, it looks for a server now
// and then and hands over to it.
class SystemAudioOutput : public AudioOutput {
public:
    // How often the clock looks for a server while it plays in place of one.
    static constexpr int kProbeMs = 1000;

    SystemAudioOutput();
    ~SystemAudioOutput() override;

    bool start(PcmSource &source) override;
    void pause() override;
    void resume() override;
    void stop() override;
    std::int64_t playedBytes() const override;

    // True while the silent clock stands in for a device.
    bool isSilent() const { return m_active == &m_clock || (!m_active && !m_pulse); }

private:
    void adopt(std::unique_ptr<PulseAudioOutput> pulse);
    void playOnServerOrClock();
    void useClock();
    void onPulseFailed();
    void probe();
    void onFinished(const AudioOutput *from);

    // Declared first: both outputs pull from it, so it goes last.
    ReplaySource m_replay;
    std::unique_ptr<PulseAudioOutput> m_pulse;
    ClockOutput m_clock;
    AudioOutput *m_active = nullptr;  // the output of the play under way
    std::int64_t m_base = 0;          // heard of this play by the outputs before m_active
    bool m_paused = false;
    // Failures of a fresh stream before it played anything: a server that takes connections
    // but refuses streams is left to the clock's probe instead of being asked again at once.
    int m_barrenFailures = 0;
    QTimer m_probe;
};

// The default AudioOutputFactory of the player.
std::unique_ptr<AudioOutput> makeSystemAudioOutput();

}  // namespace rondalin
