// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>

#include <QObject>

#include "keep/disc_saver.h"

namespace rondalin {

// One save of the disc at a time, on a thread of its own. What the save tells on its way
// comes to this object's thread as queued calls: a track begun, the sectors done (a few times
// a second at most), a track ended and the end. Cancel is an atomic the save looks at after
// each block.
class SaveRun : public QObject {
    Q_OBJECT

public:
    explicit SaveRun(QObject *parent = nullptr);
    // Cancels a save under way and waits for its thread.
    ~SaveRun() override;

    // Saves `disc` from `drive` into `base`; false, changing nothing, while another runs.
    bool start(std::shared_ptr<CdDrive> drive, KeptDisc disc, std::filesystem::path base, SaveOptions options);
    bool running() const { return m_running; }
    // Asks the save to stop after the block in hand; it ends as cancelled, told as any end is.
    void cancel();
    bool cancelled() const { return m_cancel.load(); }
    // Cancels, waits for the thread and drops what it had still to tell: nothing follows.
    void stop();

    const KeptDisc &disc() const { return m_disc; }
    // The tracks' outcomes as they end; the whole report once finished.
    const SaveReport &report() const { return m_report; }
    std::int64_t sectorsDone() const { return m_sectorsDone; }
    std::int64_t sectorsTotal() const { return m_sectorsTotal; }

signals:
    void trackStarted(int index);
    void progressed();
    void trackEnded(int index);
    void finished();

private:
    void post(std::uint64_t run, std::function<void()> call);

    std::jthread m_worker;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
    std::uint64_t m_run = 0;  // what an earlier run still had to tell is dropped by it
    KeptDisc m_disc;
    SaveReport m_report;
    std::int64_t m_sectorsDone = 0;
    std::int64_t m_sectorsTotal = 0;
};

}  // namespace rondalin
