// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scripted_drive.h"

#include <cstring>

#include "disc/disc_limits.h"

namespace rondalin::testing {

ScriptedDisc ScriptedDisc::uniform(int count, int seconds)
{
    ScriptedDisc disc;
    // A second of CD audio is 75 sectors, so uniform(3, 4) gives three tracks of 300 sectors.
    disc.lengths.assign(static_cast<std::size_t>(count), seconds * 75);
    return disc;
}

std::int16_t scriptedSample(std::int32_t lsn, int index)
{
    // The mask keeps 15 bits, so values run from 0 to 32767 and then wrap to 0. Each sector starts
    // 7 higher than the one before: sector 2 begins at 14.
    return static_cast<std::int16_t>((lsn * 7 + index) & 0x7FFF);
}

void ScriptedDriveState::insert(ScriptedDisc newDisc, std::optional<DiscText> text)
{
    std::lock_guard lock(mutex);
    disc = std::move(newDisc);
    discText = std::move(text);
    hasDisc = true;
    trayOpen = false;
    // Stays set until a poll() with the tray closed reports it.
    pendingChange = true;
}

void ScriptedDriveState::openTray()
{
    std::lock_guard lock(mutex);
    trayOpen = true;
}

void ScriptedDriveState::removeDisc()
{
    std::lock_guard lock(mutex);
    hasDisc = false;
}

TableOfContents ScriptedDriveState::toc() const
{
    TableOfContents toc;
    std::int32_t lsn = disc.firstLsn;
    for (std::size_t i = 0; i < disc.lengths.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (number > 1 && sessionStarts.contains(number)) {
            if (toc.sessions.empty())
                toc.sessions.push_back({1, number - 1, lsn});
            else
                toc.sessions.push_back({toc.sessions.back().lastTrack + 1, number - 1, lsn});
            lsn += kSessionGapSectors;
        }
        toc.tracks.push_back({number, lsn, !disc.dataTracks.contains(number)});
        lsn += disc.lengths[i];
    }
    toc.leadOutLsn = lsn;
    if (!toc.sessions.empty())
        toc.sessions.push_back({toc.sessions.back().lastTrack + 1, static_cast<int>(disc.lengths.size()), lsn});
    return toc;
}

DriveStatus ScriptedDrive::poll()
{
    std::lock_guard lock(m_state->mutex);
    DriveStatus status;
    status.state = m_state->trayOpen ? DriveState::TrayOpen
        : m_state->hasDisc           ? DriveState::DiscPresent
                                     : DriveState::NoDisc;
    status.discChanged = m_state->pendingChange && !m_state->trayOpen;
    status.notReady = status.state == DriveState::NoDisc && m_state->spinningUp;
    if (status.discChanged)
        m_state->pendingChange = false;
    return status;
}

std::optional<TableOfContents> ScriptedDrive::readToc()
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->trayOpen || !m_state->hasDisc || m_state->disc.lengths.empty())
        return std::nullopt;
    return m_state->toc();
}

std::optional<DiscText> ScriptedDrive::readText()
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->trayOpen || !m_state->hasDisc)
        return std::nullopt;
    return m_state->discText;
}

bool ScriptedDrive::readAudio(std::int32_t lsn, int count, std::span<std::byte> out)
{
    // Called before the lock is taken, so the hook may itself call openTray() or insert(), which
    // lock the same mutex.
    if (m_state->beforeRead)
        m_state->beforeRead();
    std::lock_guard lock(m_state->mutex);
    // Counted before the checks, so reads that fail are in the count and in readStarts too.
    ++m_state->reads;
    m_state->readStarts.push_back(lsn);
    if (m_state->trayOpen || !m_state->hasDisc || count <= 0
        || out.size() < static_cast<std::size_t>(count) * kBytesPerSector)
        return false;
    const std::int32_t end = m_state->toc().leadOutLsn;
    if (lsn < m_state->disc.firstLsn || lsn + count > end)
        return false;
    // The whole range is checked before a byte is written, so a read that meets a bad sector
    // leaves `out` untouched.
    for (int s = 0; s < count; ++s) {
        if (m_state->badSectors.contains(lsn + s))
            return false;
    }
    for (int s = 0; s < count; ++s) {
        for (int i = 0; i < kBytesPerSector / 2; ++i) {
            const std::int16_t v = scriptedSample(lsn + s, i);
            std::memcpy(out.data() + static_cast<std::size_t>(s) * kBytesPerSector + 2 * i, &v, 2);
        }
    }
    return true;
}

bool ScriptedDrive::eject()
{
    std::lock_guard lock(m_state->mutex);
    if (!m_state->canEject)
        return false;
    // The disc stays in the state, so closeTray() brings the same one back without marking a
    // change.
    m_state->trayOpen = true;
    return true;
}

bool ScriptedDrive::closeTray()
{
    std::lock_guard lock(m_state->mutex);
    m_state->trayOpen = false;
    return true;
}

std::shared_ptr<ScriptedDriveState> ScriptedDrives::add(const QString &designation)
{
    auto state = std::make_shared<ScriptedDriveState>();
    m_drives[designation] = state;
    return state;
}

std::shared_ptr<ScriptedDriveState> ScriptedDrives::get(const QString &designation) const
{
    const auto it = m_drives.find(designation);
    return it == m_drives.end() ? nullptr : it->second;
}

DriveOpener ScriptedDrives::opener()
{
    // The map is copied here, so a drive added after opener() is not found by it; the states and
    // the log are shared and stay current.
    return [drives = m_drives, log = m_log](const QString &designation) -> std::unique_ptr<CdDrive> {
        log->append(designation);
        const auto it = drives.find(designation);
        if (it == drives.end())
            return nullptr;
        ++it->second->opens;
        return std::make_unique<ScriptedDrive>(it->second);
    };
}

}  // namespace rondalin::testing
