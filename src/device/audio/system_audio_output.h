// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QTimer>

#include "device/audio/audio_output.h"
#include "device/audio/clock_output.h"
#include "device/audio/pulse_audio_output.h"

namespace rondalin {

// The player's output, made once for the device's life: the sound server when there is one,
// else a silent clock so that the player still plays.
//
// A server that goes away mid-play is replaced by the clock until one is there again: the
// play goes on from what was heard, the source wound back over what the old stream had
// pulled but not played (the device reads that part of the disc again). While
// the clock stands in during a play, it looks for a server now and then and hands over to
// it. A pause outlives the server: the play stands at the frame last heard and resumes from
// it on whichever server answers then (the same one restarted, or another). Every look for
// a server runs on libpulse's thread and answers through a queued call, so that the window's
// thread never waits for one; a play started or resumed while the server has not yet
// answered waits for it, and goes to the clock if the server never does.
//
// The volume is the server's: it is kept here while the clock plays, and given to every
// server taken up.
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
    void setVolume(double volume) override;

    // True while the silent clock stands in for a device.
    bool isSilent() const { return m_active == &m_clock || (!m_active && !m_pulse); }

private:
    void adopt(std::unique_ptr<PulseAudioOutput> pulse);
    void retire();
    void playOnServerOrClock();
    void useClock();
    void resumeOnServerOrClock();
    void onPulseConnected(const PulseAudioOutput *from);
    void onPulseFailed(const PulseAudioOutput *from);
    void probe();
    void handOverToServer();
    void onFinished(const AudioOutput *from);
    void tellSilent(bool silent);

    PcmSource *m_source = nullptr;  // of the play under way
    // The connection plays go to: answered, or still waiting for the server's answer.
    std::unique_ptr<PulseAudioOutput> m_pulse;
    // Connections given up, dropped from the event loop: one may be calling us as it goes.
    std::vector<std::unique_ptr<PulseAudioOutput>> m_retired;
    ClockOutput m_clock;
    AudioOutput *m_active = nullptr;  // the output of the play under way
    std::int64_t m_base = 0;          // heard of this play by the outputs before m_active
    bool m_paused = false;
    // The volume set or last told by a server; none until then, so that the first server's
    // own choice for us stands.
    std::optional<double> m_volume;
    // Failures of a fresh stream before it played anything: a server that takes connections
    // but refuses streams is left to the clock's probe instead of being asked again at once.
    int m_barrenFailures = 0;
    bool m_toldSilent = false;  // what was last told of how it plays
    QTimer m_probe;
};

// The default AudioOutputFactory of the player.
std::unique_ptr<AudioOutput> makeSystemAudioOutput();

}  // namespace rondalin
