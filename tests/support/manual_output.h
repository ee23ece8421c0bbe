// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "device/audio/audio_output.h"

namespace rondalin::testing {

// What a manual output has done, kept where the test can see it after the device has
// dropped the output.
class ManualOutput;

struct ManualOutputLog {
    ManualOutput *current = nullptr;  // the output started last and not yet stopped
    int starts = 0;
    int stops = 0;
    bool paused = false;
    bool running = false;
    PcmSource *source = nullptr;
    std::int64_t played = 0;
    std::vector<std::byte> heard;  // everything pulled, when recording is on
    bool record = false;
    std::optional<double> volume;  // the last volume the device set
};

// An audio output that plays only when the test says so: advance() pulls the given amount
// from the source, waiting for the reader thread to produce it.
class ManualOutput : public AudioOutput {
public:
    explicit ManualOutput(std::shared_ptr<ManualOutputLog> log) : m_log(std::move(log)) {}
    ~ManualOutput() override;

    bool start(PcmSource &source) override;
    void pause() override { m_log->paused = true; }
    void resume() override { m_log->paused = false; }
    void stop() override;
    std::int64_t playedBytes() const override { return m_played; }
    void setVolume(double volume) override { m_log->volume = volume; }
    void tellCondition(OutputCondition condition) { reportCondition(condition); }

private:
    friend class ManualClock;
    std::shared_ptr<ManualOutputLog> m_log;
    std::int64_t m_played = 0;
};

// The test's hand on the output the device is using now. Time on it passes as it would in
// the program, with the window's event loop running: what a command queued there (the start
// of a play asked for) is carried out before anything is played.
class ManualClock {
public:
    ManualClock() : m_log(std::make_shared<ManualOutputLog>()) {}

    AudioOutputFactory factory();
    ManualOutputLog &log() { return *m_log; }

    // Plays `bytes` more of the current source; returns what was played (less at its end).
    std::int64_t advanceBytes(std::int64_t bytes);
    std::int64_t advanceSectors(std::int64_t sectors) { return advanceBytes(sectors * 2352); }
    // Plays until the source is exhausted; a play that goes round the disc, until it turns.
    std::int64_t playToEnd();
    // The output tells of a volume set elsewhere, as the sound server's mixer would; nothing
    // while no output plays.
    void mixerSetsVolume(double volume);
    // The output tells that it plays silently, or aloud again, as the system's output does
    // when the sound server goes and comes back; nothing while no output plays.
    void tellCondition(OutputCondition condition);

private:
    std::shared_ptr<ManualOutputLog> m_log;
};

}  // namespace rondalin::testing
