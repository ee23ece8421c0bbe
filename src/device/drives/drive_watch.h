#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "device/drives/cd_drive.h"

namespace rondalin {

// What the watch found on one look at the drive.
struct DriveReport {
    DriveStatus status;
    std::optional<TableOfContents> toc;  // read when a disc is present and new since the last look
};

// Looks at a drive about once a second on a thread of its own and reports a change of tray
// or disc through `publish`, which must hand the report over to the window's thread itself.
// Nothing is reported while the drive stays as it was, so an idle player stays idle.
class DriveWatch {
public:
    using Publish = std::function<void(const DriveReport &)>;

    DriveWatch(std::shared_ptr<CdDrive> drive, std::chrono::milliseconds interval, DriveState initial,
               Publish publish);
    ~DriveWatch();

    DriveWatch(const DriveWatch &) = delete;
    DriveWatch &operator=(const DriveWatch &) = delete;

    // One look, for the window's thread: what the watch would report, or nothing new.
    static std::optional<DriveReport> look(CdDrive &drive, DriveState &lastState);

private:
    void run(std::stop_token stop);

    std::shared_ptr<CdDrive> m_drive;
    std::chrono::milliseconds m_interval;
    DriveState m_lastState;
    Publish m_publish;
    std::jthread m_thread;
};

}  // namespace rondalin
