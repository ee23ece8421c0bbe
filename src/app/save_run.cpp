// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/save_run.h"

#include <chrono>

namespace rondalin {

namespace {

// How often the sectors done are told at most: a bar moves smoothly, the window's thread idles.
constexpr auto kProgressInterval = std::chrono::milliseconds(200);

}  // namespace

SaveRun::SaveRun(QObject *parent) : QObject(parent) {}

SaveRun::~SaveRun()
{
    stop();
}

void SaveRun::post(std::uint64_t run, std::function<void()> call)
{
    QMetaObject::invokeMethod(
        this,
        [this, run, call = std::move(call)] {
            if (run == m_run)
                call();
        },
        Qt::QueuedConnection);
}

bool SaveRun::start(std::shared_ptr<CdDrive> drive, KeptDisc disc, std::filesystem::path base, SaveOptions options)
{
    if (m_running)
        return false;
    if (m_worker.joinable())
        m_worker.join();
    m_cancel = false;
    m_running = true;
    const std::uint64_t run = ++m_run;
    m_disc = disc;
    m_report = {};
    m_report.tracks.resize(disc.tracks.size());
    m_sectorsDone = 0;
    m_sectorsTotal = 0;
    for (const KeptTrack &track : disc.tracks)
        m_sectorsTotal += std::max<std::int32_t>(track.sectors, 0);
    m_worker = std::jthread([this, run, drive = std::move(drive), disc = std::move(disc), base = std::move(base),
                             options = std::move(options)] {
        auto lastTold = std::chrono::steady_clock::now() - kProgressInterval;
        const auto told = [&](const SaveProgress &step) {
            const int index = static_cast<int>(step.track);
            const std::int64_t done = step.sectorsDone;
            switch (step.event) {
            case SaveProgress::Event::TrackStarted:
                post(run, [this, index, done] {
                    m_sectorsDone = done;
                    emit trackStarted(index);
                });
                break;
            case SaveProgress::Event::Block: {
                const auto now = std::chrono::steady_clock::now();
                if (now - lastTold < kProgressInterval && done < step.sectorsTotal)
                    break;
                lastTold = now;
                post(run, [this, done] {
                    m_sectorsDone = done;
                    emit progressed();
                });
                break;
            }
            case SaveProgress::Event::TrackEnded:
                post(run, [this, index, done, result = *step.result] {
                    m_sectorsDone = done;
                    if (static_cast<std::size_t>(index) < m_report.tracks.size())
                        m_report.tracks[static_cast<std::size_t>(index)] = result;
                    emit trackEnded(index);
                });
                break;
            }
        };
        SaveReport report = saveDisc(drive, disc, base, options, told, m_cancel);
        post(run, [this, report = std::move(report)] {
            m_report = report;
            m_running = false;
            if (m_worker.joinable())
                m_worker.join();
            emit finished();
        });
    });
    return true;
}

void SaveRun::cancel()
{
    m_cancel = true;
}

void SaveRun::stop()
{
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
    ++m_run;
    m_running = false;
}

}  // namespace rondalin
