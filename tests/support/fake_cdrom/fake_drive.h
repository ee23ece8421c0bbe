// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "disc_image.h"

namespace fake_cdrom {

using Clock = std::chrono::steady_clock;

// A SCSI sense triple; key 0 is a command that worked.
struct Sense {
    std::uint8_t key = 0;
    std::uint8_t asc = 0;
    std::uint8_t ascq = 0;
    bool ok() const { return key == 0; }
};

namespace sense {
constexpr Sense kGood{};
constexpr Sense kBecomingReady{0x02, 0x04, 0x01};
constexpr Sense kNoMediumTrayClosed{0x02, 0x3A, 0x01};
constexpr Sense kNoMediumTrayOpen{0x02, 0x3A, 0x02};
constexpr Sense kUnrecoveredReadError{0x03, 0x11, 0x00};
constexpr Sense kInvalidOpcode{0x05, 0x20, 0x00};
constexpr Sense kLbaOutOfRange{0x05, 0x21, 0x00};
constexpr Sense kInvalidField{0x05, 0x24, 0x00};
constexpr Sense kIllegalModeForTrack{0x05, 0x64, 0x00};
constexpr Sense kRemovalPrevented{0x05, 0x53, 0x02};
}  // namespace sense

// What a drive does about a request that touches the disc: answer now, or only after a
// delay (spinning up, retrying a scratch, reading at 1x). The caller sleeps without holding
// the simulation's lock and asks again, with `delayServed` set after a scratch's or a slow
// read's delay (a spin-up is over by itself once its time has passed).
struct Access {
    Sense sense;  // the answer, once any wait is over
    std::optional<Clock::time_point> waitUntil;
    bool spinUp = false;  // the wait is for the disc to spin up
};

// One simulated CD-ROM drive: the tray, the disc in it and the drive's faults. Every member is
// called with the simulation's lock held; nothing here sleeps or does system calls except
// reading the disc image.
class FakeDrive {
public:
    explicit FakeDrive(std::string path) : m_path(std::move(path)) {}

    const std::string &path() const { return m_path; }
    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }

    // From the test, as a user or the machine would do it.
    void insert(DiscImage disc, Clock::time_point now);
    void remove(Clock::time_point now);
    bool pressButton(Clock::time_point now);  // opens or closes the tray; false while held shut
    void setHeldShut(bool held) { m_heldShut = held; }
    void setSpinUp(std::chrono::milliseconds time) { m_spinUp = time; }
    void addScratch(std::int32_t first, std::int32_t count, std::chrono::milliseconds delay);
    void clearScratches() { m_scratches.clear(); }
    void setSlowFactor(double factor) { m_slowFactor = factor; }
    // Audio reads land up to `samples` stereo samples either way from where they were asked.
    void setJitter(int samples) { m_jitter = std::max(samples, 0); }
    int jitter() const { return m_jitter; }
    // A read offset: asked for sample p, the drive gives the disc's sample p - samples.
    void setReadOffset(int samples) { m_readOffset = samples; }
    int readOffset() const { return m_readOffset; }
    // What INQUIRY names the drive: 8 and 16 characters, padded with spaces.
    void setIdentity(std::string vendor, std::string model)
    {
        m_vendor = std::move(vendor);
        m_model = std::move(model);
    }
    const std::string &vendor() const { return m_vendor; }
    const std::string &model() const { return m_model; }
    // About `permille` of every thousand samples read from the range are noise, in bursts.
    void addDamage(std::int32_t first, std::int32_t count, int permille);
    void clearDamage() { m_damage.clear(); }
    // Whether the drive reports C2 error pointers.
    void setC2(bool on) { m_c2 = on; }
    bool c2() const { return m_c2; }
    void setVanished(bool vanished) { m_vanished = vanished; }
    bool vanished() const { return m_vanished; }
    // A node the program's user may not open, as /dev/sr0 is to one outside the cdrom group.
    void setDenied(bool denied) { m_denied = denied; }
    bool denied() const { return m_denied; }

    // Tray and state, as the drive's firmware keeps them.
    bool trayOpen() const { return m_trayOpen; }
    bool discLoaded() const { return m_disc.has_value() && !m_trayOpen; }
    const DiscImage *disc() const { return discLoaded() ? &*m_disc : nullptr; }
    bool spinningUp(Clock::time_point now) const { return discLoaded() && now < m_readyAt; }
    bool removalPrevented() const { return m_preventRemoval || m_heldShut; }
    void setPreventRemoval(bool prevent) { m_preventRemoval = prevent; }
    bool keepLocked() const { return m_keepLocked || m_heldShut; }
    void setKeepLocked(bool keep) { m_keepLocked = keep; }

    // Moves the tray for a program's eject or load; false when the door is held shut.
    bool moveTray(bool open, Clock::time_point now);

    // The not-ready sense for the current state, or good when a disc can be read.
    Sense readiness(Clock::time_point now) const;

    // For a request that needs the disc: whether to wait for it to spin up first.
    Access accessMedium(Clock::time_point now) const;

    // For a read of `count` sectors from `lba`: the spin-up, a scratch's retries and slow
    // reading, in that order; a scratch's answer is the read error after its delay.
    //
    // A slow drive streams: it goes on reading ahead at its own pace into a small cache
    // while the host is busy, so a sequential reader waits only for sectors not read yet,
    // and its own overhead between requests does not add up.
    Access accessSectors(std::int32_t lba, std::int32_t count, Clock::time_point now, bool delayServed);

    // The kernel's record of media changes: one flag for ioctl users, and a time stamp.
    bool takeIoctlMediaChanged() { return std::exchange(m_ioctlChanged, false); }
    std::int64_t lastMediaChangeMs() const { return m_lastChangeMs; }

    // Media events for GET EVENT STATUS NOTIFICATION, reported once each.
    std::uint8_t takeMediaEvent();

    int openCount() const { return m_openCount; }
    void opened() { ++m_openCount; }
    void closed() { --m_openCount; }

    int speed() const { return m_speed; }
    void setSpeed(int speed) { m_speed = speed; }

    // The kernel's limit for one command to this drive, in KiB as its queue's max_sectors_kb
    // shows it (0: the node does not say); and the most sectors one READ CD may ask of the
    // drive itself (0: as many as the kernel passes), past which it calls the command invalid.
    int maxTransferKiB() const { return m_maxTransferKiB; }
    void setMaxTransferKiB(int kib) { m_maxTransferKiB = std::max(kib, 0); }
    int maxReadSectors() const { return m_maxReadSectors; }
    void setMaxReadSectors(int sectors) { m_maxReadSectors = std::max(sectors, 0); }

    // Where one read command lands, in stereo samples from the sector asked for: a new random
    // offset for each command while jitter is on, else 0.
    int nextSlip();

    // The disc's audio bytes from `firstByte` on (counted from the start of sector 0) as this
    // drive reads them: zeros outside the disc, damaged stretches spoilt the same way at every
    // read, as a scratch does. `c2` (out.size() / 8 bytes, or empty) gets one bit a byte, the
    // first byte's in the top bit, set for exactly the bytes that are wrong. False when a
    // sector of the range cannot be read from the image.
    bool readAudioBytes(std::int64_t firstByte, std::span<std::uint8_t> out, std::span<std::uint8_t> c2) const;
    // The same read spread out in place: each sector's C2 field (294 bytes) at `c2` +
    // i * `c2Stride` for the read's sector i, or none with `c2` null.
    bool readAudioBytes(std::int64_t firstByte, const SectorSpread &out, std::uint8_t *c2, std::size_t c2Stride) const;

    // The drive's own buffer, kept from read to read: `bytes` of it, contents undefined.
    std::span<std::uint8_t> readBuffer(std::size_t bytes)
    {
        if (m_readBuffer.size() < bytes)
            m_readBuffer.resize(bytes);
        return std::span<std::uint8_t>(m_readBuffer).first(bytes);
    }

private:
    struct Damage {
        std::int32_t first = 0;
        std::int32_t count = 0;
        int permille = 0;
    };

    struct Scratch {
        std::int32_t first = 0;
        std::int32_t count = 0;
        std::chrono::milliseconds delay{};
    };

    void mediaChanged(Clock::time_point now, std::initializer_list<std::uint8_t> events);
    void startSpinUp(Clock::time_point now);

    std::string m_path;
    int m_number = 0;
    std::optional<DiscImage> m_disc;
    bool m_trayOpen = false;
    bool m_heldShut = false;
    bool m_keepLocked = false;
    bool m_preventRemoval = false;
    bool m_vanished = false;
    bool m_denied = false;
    std::chrono::milliseconds m_spinUp{0};
    Clock::time_point m_readyAt{};
    std::vector<Scratch> m_scratches;
    std::vector<Damage> m_damage;
    int m_jitter = 0;
    int m_readOffset = 0;
    std::string m_vendor = "SIMULATE";
    std::string m_model = "CD-ROM SIMULATOR";
    bool m_c2 = true;  // as on most drives made since the late 1990s
    std::mt19937 m_slips{20};  // the same run of landings in every run of a test
    double m_slowFactor = 0.0;
    std::int32_t m_streamLba = -1;     // where the slow stream's clock starts
    Clock::time_point m_streamStart{};  // when it read m_streamLba
    std::int32_t m_streamNext = -1;    // the sector after the last one delivered
    bool m_ioctlChanged = false;
    std::int64_t m_lastChangeMs = 0;
    std::deque<std::uint8_t> m_mediaEvents;
    int m_openCount = 0;
    int m_speed = 0;
    int m_maxTransferKiB = 120;  // what a drive behind USB storage reports, the least usual one
    int m_maxReadSectors = 0;
    std::vector<std::uint8_t> m_readBuffer;
};

}  // namespace fake_cdrom
