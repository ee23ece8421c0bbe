// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include <QString>
#include <QStringList>

#include "device/drives/cd_drive.h"

namespace rondalin::testing {

// The disc a scripted drive holds: track lengths in sectors, and which tracks are data.
struct ScriptedDisc {
    std::vector<std::int32_t> lengths;
    std::set<int> dataTracks;  // counted from 1
    std::int32_t firstLsn = 0;

    // A disc of `count` tracks of `seconds` each.
    static ScriptedDisc uniform(int count, int seconds);
};

// The 16-bit sample a scripted disc holds at `lsn`, sample `index` (0..1175) of the sector:
// it names the sector, so a test can tell from the PCM which sector was played.
std::int16_t scriptedSample(std::int32_t lsn, int index);

// State shared between a test and every drive object opened on the same designation, so
// a test can open the tray or change the disc under the device.
struct ScriptedDriveState {
    std::mutex mutex;
    bool trayOpen = false;
    bool hasDisc = false;
    bool pendingChange = false;
    bool spinningUp = false;  // with no disc ready: one is in, the drive still spinning it up
    ScriptedDisc disc;
    std::optional<DiscText> discText;  // the CD-TEXT of the disc in the drive, if it carries any
    // Tracks (counted from 1) that open a session of their own, after the gap a pressed disc
    // has between sessions, as an enhanced CD's data does.
    std::set<int> sessionStarts;
    std::set<std::int32_t> badSectors;
    std::atomic<int> opens{0};
    std::atomic<int> reads{0};
    std::vector<std::int32_t> readStarts;  // the first sector of every read, in order; under the mutex
    bool canEject = true;
    // Runs at the start of every read, outside the lock: a test can make the drive slow here.
    std::function<void()> beforeRead;

    // Closes the tray on a new disc, which carries `text` as its CD-TEXT.
    void insert(ScriptedDisc disc, std::optional<DiscText> text = std::nullopt);
    void openTray();
    void removeDisc();
    TableOfContents toc() const;     // with the mutex held by the caller
};

class ScriptedDrive : public CdDrive {
public:
    explicit ScriptedDrive(std::shared_ptr<ScriptedDriveState> state) : m_state(std::move(state)) {}

    DriveStatus poll() override;
    std::optional<TableOfContents> readToc() override;
    std::optional<DiscText> readText() override;
    bool readAudio(std::int32_t lsn, int count, std::span<std::byte> out) override;
    bool eject() override;
    bool closeTray() override;

private:
    std::shared_ptr<ScriptedDriveState> m_state;
};

// A set of scripted drives by designation. Designations without a state open nothing, as
// a path that is not a CD drive.
class ScriptedDrives {
public:
    std::shared_ptr<ScriptedDriveState> add(const QString &designation);
    std::shared_ptr<ScriptedDriveState> get(const QString &designation) const;
    DriveOpener opener();
    // Every open attempted, by designation, in order, whether it found a drive or not.
    const QStringList &openLog() const { return *m_log; }

private:
    std::map<QString, std::shared_ptr<ScriptedDriveState>> m_drives;
    std::shared_ptr<QStringList> m_log = std::make_shared<QStringList>();
};

}  // namespace rondalin::testing
