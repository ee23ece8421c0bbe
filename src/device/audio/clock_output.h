// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QElapsedTimer>
#include <QTimer>

#include "device/audio/audio_output.h"

namespace rondalin {

// Stands in for a sound device when there is none: pulls the source at real-time pace and
// discards what it pulls, so that playing, the position and the end of the disc still work,
// silently. What is pulled counts as heard.
class ClockOutput : public AudioOutput {
public:
    // Coarse on purpose: the position is read far less often than this, and a wake-up costs.
    static constexpr int kTickMs = 100;

    ClockOutput();

    bool start(PcmSource &source) override;
    // Takes up `source` as paused: nothing is pulled, nor counted as heard, until resume().
    void hold(PcmSource &source);
    void pause() override;
    void resume() override;
    void stop() override;
    std::int64_t playedBytes() const override { return m_pulled; }

private:
    void run();
    void catchUp();

    PcmSource *m_source = nullptr;
    QTimer m_timer;
    QElapsedTimer m_clock;           // restarted on every start and resume
    std::int64_t m_bytesDue = 0;     // bytes of m_clock's time already settled with the source
    std::int64_t m_pulled = 0;
    bool m_running = false;
    std::vector<std::byte> m_scratch;
};

}  // namespace rondalin
