// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/audio/clock_output.h"

#include <algorithm>

namespace rondalin {

namespace {

// A tick's worth with room for a late one; larger debts are pulled in several gulps.
constexpr std::size_t kScratchBytes = 64 * 1024;

}  // namespace

ClockOutput::ClockOutput()
{
    m_timer.setInterval(kTickMs);
    m_timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { catchUp(); });
}

bool ClockOutput::start(PcmSource &source)
{
    hold(source);
    run();
    return true;
}

void ClockOutput::hold(PcmSource &source)
{
    stop();
    m_source = &source;
    m_pulled = 0;
    m_scratch.resize(kScratchBytes);
}

void ClockOutput::pause()
{
    if (!m_running)
        return;
    catchUp();
    m_running = false;
    m_timer.stop();
}

void ClockOutput::resume()
{
    if (m_source && !m_running && !m_source->exhausted())
        run();
}

void ClockOutput::stop()
{
    m_running = false;
    m_timer.stop();
    m_source = nullptr;
}

void ClockOutput::run()
{
    m_running = true;
    m_bytesDue = 0;
    m_clock.start();
    m_timer.start();
}

void ClockOutput::catchUp()
{
    if (!m_running || !m_source)
        return;
    const std::int64_t bytesDue = bytesForNs(m_clock.nsecsElapsed());
    std::int64_t owed = bytesDue - m_bytesDue;
    // A device that runs dry plays silence and does not make up for it afterwards; neither
    // does the clock: whatever the source cannot give now is not owed later.
    m_bytesDue = bytesDue;

    while (owed > 0) {
        const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(owed, std::int64_t(m_scratch.size())));
        const std::size_t got = m_source->pull(std::span(m_scratch).first(chunk));
        m_pulled += static_cast<std::int64_t>(got);
        owed -= static_cast<std::int64_t>(got);
        if (got == 0)
            break;
    }

    // What the clock has pulled counts as heard, so the play ends the moment the source does.
    if (m_source->exhausted()) {
        m_running = false;
        m_timer.stop();
        reportFinished();
    }
}

}  // namespace rondalin
