#include "fake_drive.h"

#include <algorithm>

namespace fake_cdrom {

namespace {

// Media event codes of GET EVENT STATUS NOTIFICATION.
constexpr std::uint8_t kEventNewMedia = 2;
constexpr std::uint8_t kEventMediaRemoval = 3;
constexpr std::size_t kMaxQueuedEvents = 8;
constexpr int kSectorsPerSecond = 75;
constexpr std::int64_t kCacheSectors = 150;  // two seconds of a 1x stream, about 350 kB

std::int64_t monotonicMs(Clock::time_point now)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

}  // namespace

void FakeDrive::insert(DiscImage disc, Clock::time_point now)
{
    const bool swapped = !m_trayOpen;
    m_disc = std::move(disc);
    // With the tray closed this is a disc swapped under a closed lid (a slot loader, or a
    // changer): the drive reports the old disc gone and a new one in, and spins it up.
    if (swapped) {
        mediaChanged(now, {kEventMediaRemoval, kEventNewMedia});
        startSpinUp(now);
    }
}

void FakeDrive::remove(Clock::time_point now)
{
    const bool hadDisc = m_disc.has_value();
    m_disc.reset();
    if (hadDisc && !m_trayOpen)
        mediaChanged(now, {kEventMediaRemoval});
}

bool FakeDrive::pressButton(Clock::time_point now)
{
    return moveTray(!m_trayOpen, now);
}

bool FakeDrive::moveTray(bool open, Clock::time_point now)
{
    if (open == m_trayOpen)
        return true;
    if (open && m_heldShut)
        return false;
    m_trayOpen = open;
    if (m_disc) {
        mediaChanged(now, {open ? kEventMediaRemoval : kEventNewMedia});
        if (!open)
            startSpinUp(now);
    }
    return true;
}

void FakeDrive::addScratch(std::int32_t first, std::int32_t count, std::chrono::milliseconds delay)
{
    if (count > 0)
        m_scratches.push_back({first, count, delay});
}

Sense FakeDrive::readiness(Clock::time_point now) const
{
    if (m_trayOpen)
        return sense::kNoMediumTrayOpen;
    if (!m_disc)
        return sense::kNoMediumTrayClosed;
    if (spinningUp(now))
        return sense::kBecomingReady;
    return sense::kGood;
}

Access FakeDrive::accessMedium(Clock::time_point now) const
{
    if (!discLoaded())
        return {readiness(now), std::nullopt};
    // A drive holds a command that needs the disc until it has spun up, as the kernel's
    // retries on "becoming ready" do for the ioctls.
    if (now < m_readyAt)
        return {sense::kGood, m_readyAt, true};
    return {sense::kGood, std::nullopt};
}

Access FakeDrive::accessSectors(std::int32_t lba, std::int32_t count, Clock::time_point now, bool delayServed)
{
    Access medium = accessMedium(now);
    if (!medium.sense.ok() || medium.waitUntil)
        return medium;
    const std::int64_t end = std::int64_t{lba} + count;
    const auto scratch = std::find_if(m_scratches.begin(), m_scratches.end(), [&](const Scratch &s) {
        return lba < std::int64_t{s.first} + s.count && s.first < end;
    });
    if (scratch != m_scratches.end()) {
        if (delayServed)
            return {sense::kUnrecoveredReadError, std::nullopt};
        return {sense::kUnrecoveredReadError, now + scratch->delay};
    }
    if (m_slowFactor > 0.0 && !delayServed) {
        const auto sectorTime = [&](std::int64_t sectors) {
            return std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(m_slowFactor * static_cast<double>(sectors) / kSectorsPerSecond));
        };
        // A jump, or a pause long enough to fill the cache, starts the stream afresh there.
        const Clock::time_point cacheFullAt = m_streamStart + sectorTime(std::int64_t{lba} - m_streamLba + kCacheSectors);
        const bool sequential = m_streamLba >= 0 && lba == m_streamNext;
        if (!sequential || now > cacheFullAt) {
            // After a pause the cache holds what follows; after a jump nothing is read yet.
            m_streamStart = sequential ? now - sectorTime(kCacheSectors) : now;
            m_streamLba = lba;
        }
        const Clock::time_point ready = m_streamStart + sectorTime(end - m_streamLba);
        m_streamNext = static_cast<std::int32_t>(end);
        if (ready > now)
            return {sense::kGood, ready};
    }
    m_streamNext = static_cast<std::int32_t>(end);
    return {sense::kGood, std::nullopt};
}

std::uint8_t FakeDrive::takeMediaEvent()
{
    if (m_mediaEvents.empty())
        return 0;
    const std::uint8_t event = m_mediaEvents.front();
    m_mediaEvents.pop_front();
    return event;
}

void FakeDrive::mediaChanged(Clock::time_point now, std::initializer_list<std::uint8_t> events)
{
    m_ioctlChanged = true;
    m_lastChangeMs = std::max(monotonicMs(now), m_lastChangeMs + 1);
    for (std::uint8_t event : events) {
        if (m_mediaEvents.size() < kMaxQueuedEvents)
            m_mediaEvents.push_back(event);
    }
}

void FakeDrive::startSpinUp(Clock::time_point now)
{
    m_readyAt = now + m_spinUp;
}

}  // namespace fake_cdrom
