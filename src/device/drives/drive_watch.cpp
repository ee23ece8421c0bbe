#include "device/drives/drive_watch.h"

#include <condition_variable>
#include <mutex>

namespace rondalin {

DriveWatch::DriveWatch(std::shared_ptr<CdDrive> drive, std::chrono::milliseconds interval,
                       DriveState initial, Publish publish)
    : m_drive(std::move(drive)), m_interval(interval), m_lastState(initial), m_publish(std::move(publish))
{
    m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
}

DriveWatch::~DriveWatch()
{
    m_thread.request_stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::optional<DriveReport> DriveWatch::look(CdDrive &drive, DriveState &lastState)
{
    const DriveStatus status = drive.poll();
    const bool changed = status.state != lastState || status.discChanged;
    lastState = status.state;
    if (!changed)
        return std::nullopt;
    DriveReport report{status, std::nullopt};
    if (status.state == DriveState::DiscPresent)
        report.toc = drive.readToc();
    return report;
}

void DriveWatch::run(std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    while (!stop.stop_requested()) {
        {
            // Sleeps the interval, or less when the watch is being stopped.
            std::unique_lock lock(mutex);
            wake.wait_for(lock, stop, m_interval, [] { return false; });
        }
        if (stop.stop_requested())
            break;
        if (auto report = look(*m_drive, m_lastState))
            m_publish(*report);
    }
}

}  // namespace rondalin
