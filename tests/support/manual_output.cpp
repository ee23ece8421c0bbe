// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/manual_output.h"

#include <chrono>
#include <thread>

#include "device/play_source.h"
#include "support/event_wait.h"

namespace rondalin::testing {

// Unregisters the output, so that the log keeps no pointer to a destroyed object.
ManualOutput::~ManualOutput()
{
    stop();
}

bool ManualOutput::start(PcmSource &source)
{
    ++m_log->starts;
    m_log->running = true;
    m_log->paused = false;
    m_log->source = &source;
    m_log->played = 0;
    m_played = 0;
    m_log->current = this;
    return true;
}

void ManualOutput::stop()
{
    // An output already replaced must not clear its successor's entry, and a second stop is not
    // counted.
    if (m_log->current != this)
        return;
    ++m_log->stops;
    m_log->running = false;
    m_log->source = nullptr;
    m_log->current = nullptr;
}

void ManualClock::mixerSetsVolume(double volume)
{
    if (ManualOutput *output = m_log->current) {
        output->m_log->volume = volume;
        output->reportVolume(volume);
    }
}

AudioOutputFactory ManualClock::factory()
{
    return [log = m_log]() -> std::unique_ptr<AudioOutput> { return std::make_unique<ManualOutput>(log); };
}

std::int64_t ManualClock::advanceBytes(std::int64_t bytes)
{
    // Comes before the current output is read, since queued work may replace it.
    settle();
    ManualOutput *output = m_log->current;
    if (!output || !m_log->source || m_log->paused)
        return 0;
    PcmSource &source = *m_log->source;
    std::vector<std::byte> buffer(4096);
    std::int64_t done = 0;
    // Bounds the whole call, so a source that stays empty cannot hang the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (done < bytes && !source.exhausted() && std::chrono::steady_clock::now() < deadline) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(bytes - done, 4096));
        const std::size_t got = source.pull(std::span(buffer.data(), want));
        if (got == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        if (m_log->record)
            m_log->heard.insert(m_log->heard.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
        done += static_cast<std::int64_t>(got);
    }
    output->m_played += done;
    m_log->played = output->m_played;
    // Everything pulled counts as heard: the end of the source is the end of the play.
    if (source.exhausted())
        output->reportFinished();
    return done;
}

std::int64_t ManualClock::playToEnd()
{
    settle();
    if (const auto *play = dynamic_cast<const PlaySource *>(m_log->source); play && play->goesRound() && m_log->current) {
        const std::int64_t played = m_log->current->m_played;
        return advanceBytes(play->passEndAt(played) - played);
    }
    return advanceBytes(std::int64_t{1} << 40);
}

void ManualClock::tellCondition(OutputCondition condition)
{
    if (m_log->current)
        m_log->current->tellCondition(condition);
}

}  // namespace rondalin::testing
