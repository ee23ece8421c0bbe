// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/drives/drive_watch.h"

namespace rondalin {

namespace {
// Stands for "no look due": far enough off never to come, near enough for any clock's arithmetic.
std::chrono::steady_clock::time_point never()
{
    return std::chrono::steady_clock::now() + std::chrono::hours(24);
}
}  // namespace

// run() may begin before this constructor returns, so the members it uses must be constructed
// before m_thread.
DriveWatch::DriveWatch(Publish publish)
    : m_publish(std::move(publish)), m_thread([this](std::stop_token stop) { run(stop); })
{
}

DriveWatch::~DriveWatch()
{
    // The wait in run() is given the stop token, so this ends it at once instead of after the
    // interval.
    m_thread.request_stop();
}

void DriveWatch::watch(std::shared_ptr<CdDrive> drive, DriveStatus initial, std::chrono::milliseconds interval,
                       std::uint64_t generation)
{
    {
        std::lock_guard lock(m_mutex);
        m_next = Watched{std::move(drive), initial, interval, generation};
        m_unwatch = false;
        m_commands.clear();
    }
    m_wake.notify_one();
}

void DriveWatch::unwatch()
{
    {
        std::lock_guard lock(m_mutex);
        m_next.reset();
        m_unwatch = true;
        m_commands.clear();
    }
    m_wake.notify_one();
}

void DriveWatch::request(TrayCommand command)
{
    {
        std::lock_guard lock(m_mutex);
        m_commands.push_back(command);
    }
    m_wake.notify_one();
}

std::optional<DriveReport> DriveWatch::look(CdDrive &drive, DriveStatus &last)
{
    const DriveStatus status = drive.poll();
    const bool changed = status.state != last.state || status.notReady != last.notReady
        || status.refusedBy != last.refusedBy || status.discChanged;
    last = status;
    if (!changed)
        return std::nullopt;
    DriveReport report{0, status, std::nullopt, std::nullopt};
    if (status.state == DriveState::DiscPresent) {
        report.toc = drive.readToc();
        if (report.toc)
            report.text = drive.readText();
    }
    return report;
}

void DriveWatch::carryOut(Watched &watched, TrayCommand command)
{
    if (command == TrayCommand::Open) {
        if (!watched.drive->eject())
            return;
        // Some drives still report the tray closed for a moment after it has opened.
        watched.last = {DriveState::TrayOpen, false, false, ImageCheck::None};
        m_publish({watched.generation, {DriveState::TrayOpen, false}, std::nullopt, std::nullopt});
        return;
    }
    if (!watched.drive->closeTray())
        return;
    if (auto report = look(*watched.drive, watched.last)) {
        report->generation = watched.generation;
        m_publish(*report);
    }
}

void DriveWatch::run(std::stop_token stop)
{
    std::optional<Watched> watched;
    auto nextLook = never();
    while (!stop.stop_requested()) {
        std::optional<TrayCommand> command;
        {
            std::unique_lock lock(m_mutex);
            const auto ready = [&] { return m_next || m_unwatch || !m_commands.empty(); };
            if (!m_wake.wait_until(lock, stop, nextLook, ready) && stop.stop_requested())
                return;
            if (m_unwatch) {
                m_unwatch = false;
                watched.reset();
            }
            if (m_next) {
                watched = std::move(m_next);
                m_next.reset();
            }
            if (!m_commands.empty()) {
                command = m_commands.front();
                m_commands.pop_front();
            }
        }
        if (!watched) {
            nextLook = never();
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (command) {
            carryOut(*watched, *command);
        } else if (watched->interval.count() > 0 && now >= nextLook) {
            if (auto report = look(*watched->drive, watched->last)) {
                report->generation = watched->generation;
                m_publish(*report);
            }
        }
        nextLook = watched->interval.count() > 0 ? std::chrono::steady_clock::now() + watched->interval : never();
    }
}

}  // namespace rondalin
