// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "device/drives/cd_drive.h"

namespace rondalin {

// What the watch found on one look at the drive, or after a tray command.
struct DriveReport {
    std::uint64_t generation = 0;  // the watch() call it belongs to
    DriveStatus status;
    std::optional<TableOfContents> toc;  // read when a disc is present and new since the last look
    std::optional<DiscText> text;        // read with the table of contents
};

enum class TrayCommand { Open, Close };

// The drive's own thread, alive as long as the device. It looks at the watched drive about
// once a second for tray and disc changes, and carries out tray commands, which can take a
// real drive seconds; what it finds goes out through `publish`, which must hand the report to
// the window's thread itself. Nothing is reported while the drive stays as it was, and a
// refused tray command reports nothing, so it changes nothing.
class DriveWatch {
public:
    using Publish = std::function<void(const DriveReport &)>;

    explicit DriveWatch(Publish publish);
    // Waits for a look or a tray command in progress to end.
    ~DriveWatch();

    DriveWatch(const DriveWatch &) = delete;
    DriveWatch &operator=(const DriveWatch &) = delete;

    // Watches `drive` from now on, every `interval` (none when 0: only tray commands are
    // carried out), reporting under `generation`. Never waits for the thread.
    void watch(std::shared_ptr<CdDrive> drive, DriveStatus initial, std::chrono::milliseconds interval,
               std::uint64_t generation);
    void unwatch();
    void request(TrayCommand command);

    // One look, for the window's thread: what the watch would report, or nothing new.
    // A drive that starts or stops spinning up a disc, or an image refused for another reason,
    // counts as a change.
    static std::optional<DriveReport> look(CdDrive &drive, DriveStatus &last);

private:
    struct Watched {
        std::shared_ptr<CdDrive> drive;
        DriveStatus last;
        std::chrono::milliseconds interval{0};
        std::uint64_t generation = 0;
    };

    void run(std::stop_token stop);
    void carryOut(Watched &watched, TrayCommand command);

    Publish m_publish;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::optional<Watched> m_next;  // a new drive to watch, taken up by the thread
    bool m_unwatch = false;
    std::deque<TrayCommand> m_commands;
    std::jthread m_thread;  // last, so that it stops before the members it uses go
};

}  // namespace rondalin
