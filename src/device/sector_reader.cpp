// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/sector_reader.h"

#include <pthread.h>

namespace rondalin {

SectorReader::SectorReader() : m_thread([this](std::stop_token stop) { run(stop); }) {}

void SectorReader::read(std::shared_ptr<PlaybackEngine> engine)
{
    {
        std::lock_guard lock(m_mutex);
        m_next = std::move(engine);
    }
    m_wake.notify_one();
}

void SectorReader::run(std::stop_token stop)
{
    // Named so that a system monitor or a profile tells it from the window's thread.
    pthread_setname_np(pthread_self(), "rondalin-reader");
    while (!stop.stop_requested()) {
        std::shared_ptr<PlaybackEngine> engine;
        {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait(lock, stop, [this] { return m_next != nullptr; }))
                return;
            engine = std::move(m_next);
        }
        engine->fill(stop);
    }
}

}  // namespace rondalin
