// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "device/playback_engine.h"

namespace rondalin {

// The device's one reader thread, alive as long as the device: it fills the engine of the
// current play from the drive. Handing it a new engine never waits: a read in progress for
// the engine before (seconds, on a scratched disc) ends on the reader's time, and that
// engine is then dropped. Going, it stops the thread and waits for a read in progress to end.
class SectorReader {
public:
    SectorReader();

    SectorReader(const SectorReader &) = delete;
    SectorReader &operator=(const SectorReader &) = delete;

    // Fills `engine` next. The caller cancels the engine it replaces.
    void read(std::shared_ptr<PlaybackEngine> engine);

private:
    void run(std::stop_token stop);

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::shared_ptr<PlaybackEngine> m_next;
    std::jthread m_thread;  // last, so that it stops before the members it uses go
};

}  // namespace rondalin
