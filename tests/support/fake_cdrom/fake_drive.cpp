// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_drive.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace fake_cdrom {

namespace {

// Media event codes of GET EVENT STATUS NOTIFICATION.
constexpr std::uint8_t kEventNewMedia = 2;
constexpr std::uint8_t kEventMediaRemoval = 3;
constexpr std::size_t kMaxQueuedEvents = 8;
constexpr int kSectorsPerSecond = 75;
constexpr std::int64_t kCacheSectors = 150;  // two seconds of a 1x stream, about 350 kB

constexpr int kFramesPerSector = kRawSectorBytes / 4;
constexpr std::size_t kC2FieldBytes = kRawSectorBytes / 8;  // a bit a byte
constexpr int kLongestBurst = 12;  // stereo samples a burst of damage spoils at most

// The stereo samples of sector `lba` a damage of `permille` spoils, and the noise that
// replaces each byte of them (never the byte itself): bursts of 1 to 12 samples, the same at
// every read of the sector.
std::array<std::uint8_t, kRawSectorBytes> damageMask(std::int32_t lba, int permille)
{
    std::array<std::uint8_t, kRawSectorBytes> noise{};
    std::mt19937 random(static_cast<std::uint32_t>(lba) * 2654435761u + static_cast<std::uint32_t>(permille));
    const double meanBurst = (1 + kLongestBurst) / 2.0;
    const double startChance = permille / 1000.0 / meanBurst;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> length(1, kLongestBurst);
    std::uniform_int_distribution<int> flip(1, 255);
    for (int frame = 0; frame < kFramesPerSector;) {
        if (chance(random) >= startChance) {
            ++frame;
            continue;
        }
        for (int n = length(random); n > 0 && frame < kFramesPerSector; --n, ++frame) {
            for (int b = 0; b < 4; ++b)
                noise[static_cast<std::size_t>(frame * 4 + b)] = static_cast<std::uint8_t>(flip(random));
        }
    }
    return noise;
}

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

void FakeDrive::addDamage(std::int32_t first, std::int32_t count, int permille)
{
    if (count > 0 && permille > 0)
        m_damage.push_back({first, count, std::min(permille, 1000)});
}

int FakeDrive::nextSlip()
{
    if (m_jitter <= 0)
        return 0;
    return std::uniform_int_distribution<int>(-m_jitter, m_jitter)(m_slips);
}

bool FakeDrive::readAudioBytes(std::int64_t firstByte, std::span<std::uint8_t> out, std::span<std::uint8_t> c2) const
{
    return readAudioBytes(firstByte, SectorSpread{out.data(), out.size(), kRawSectorBytes}, c2.empty() ? nullptr : c2.data(),
                          kC2FieldBytes);
}

bool FakeDrive::readAudioBytes(std::int64_t firstByte, const SectorSpread &out, std::uint8_t *c2, std::size_t c2Stride) const
{
    if (c2) {
        for (std::size_t sector = 0; sector * kRawSectorBytes < out.skip + out.bytes; ++sector)
            std::memset(c2 + sector * c2Stride, 0, kC2FieldBytes);
    }
    // Zeros for the read's bytes [from, to), sector piece by sector piece.
    const auto zero = [&out](std::size_t from, std::size_t to) {
        while (from < to) {
            const std::size_t length = std::min(to - from, out.runFrom(from));
            std::memset(out.place(from), 0, length);
            from += length;
        }
    };
    const DiscImage *image = disc();
    const std::int64_t end = firstByte + static_cast<std::int64_t>(out.bytes);
    const std::int64_t discEnd = image ? std::int64_t{image->leadOutLba()} * kRawSectorBytes : 0;
    const std::int64_t from = std::clamp<std::int64_t>(firstByte, 0, discEnd);
    const std::int64_t to = std::clamp<std::int64_t>(end, from, discEnd);
    if (!image || to <= from) {
        zero(0, out.bytes);
        return image != nullptr;
    }
    // Before the disc and past its end: silence. The rest straight from the image, into place.
    const auto head = static_cast<std::size_t>(std::min<std::int64_t>(from - firstByte, static_cast<std::int64_t>(out.bytes)));
    const auto tail = static_cast<std::size_t>(to - firstByte);
    zero(0, head);
    zero(tail, out.bytes);
    if (!image->readBytes(from, SectorSpread{out.at, tail - head, out.stride, out.skip + head}))
        return false;
    if (m_damage.empty())
        return true;
    // Damaged sectors spoilt in place, and their wrong bytes flagged.
    for (std::int64_t sector = from / kRawSectorBytes; sector * kRawSectorBytes < to; ++sector) {
        const auto lba = static_cast<std::int32_t>(sector);
        int permille = 0;
        for (const Damage &d : m_damage) {
            if (lba >= d.first && std::int64_t{lba} < std::int64_t{d.first} + d.count)
                permille = std::max(permille, d.permille);
        }
        if (permille == 0)
            continue;
        const auto noise = damageMask(lba, permille);
        const std::int64_t sectorStart = sector * kRawSectorBytes;
        for (std::int64_t at = std::max(from, sectorStart); at < std::min(to, sectorStart + kRawSectorBytes); ++at) {
            const auto inSector = static_cast<std::size_t>(at - sectorStart);
            const auto inOut = static_cast<std::size_t>(at - firstByte);
            *out.place(inOut) ^= noise[inSector];
            if (noise[inSector] != 0 && c2) {
                const std::size_t inBuffer = out.skip + inOut;
                c2[inBuffer / kRawSectorBytes * c2Stride + inBuffer % kRawSectorBytes / 8] |= static_cast<std::uint8_t>(0x80 >> (inBuffer % 8));
            }
        }
    }
    return true;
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
