// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device/drives/cdio_drive.h"
#include "device/drives/cdio_handle.h"
#include "device/drives/drive_catalog.h"
#include "disc_image_writer.h"
#include "drive_reads.h"
#include "support/fake_cdrom_control.h"
#include "support/fake_cdrom_fixture.h"

// The real CdioDrive, through libcdio's own Linux driver, on a simulated CD-ROM drive at the
// C library's boundary: trays, disc changes, locks, scratches and a drive that goes away.
// These run in a process of their own with the simulation preloaded; elsewhere they skip.

namespace rondalin {
namespace {

using namespace std::chrono_literals;
using test::FakeCdromControl;
using rondalin::testing::readSectors;
using rondalin::testing::sectors;
namespace fs = std::filesystem;

// A path of its own, which the tests share. It exists only once addDrive has been called for it.
constexpr const char *kDevice = "/dev/sr5";

// The expected sound, read from the bin file without the drive. A range past the end of the file
// comes back as zeros with no error, so callers keep within the disc they wrote.
std::vector<std::byte> binBytes(const fs::path &cue, std::int64_t firstSector, std::int64_t count)
{
    std::ifstream in(binPathFor(cue), std::ios::binary);
    in.seekg(firstSector * kBytesPerSector);
    std::vector<std::byte> bytes(static_cast<std::size_t>(count * kBytesPerSector));
    in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Polls until the drive reports `state`, as the program's watch does once a second.
bool pollUntil(CdDrive &drive, DriveState state, bool *changed = nullptr, std::chrono::milliseconds timeout = 5s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const DriveStatus status = drive.poll();
        // A change is reported by one poll and gone at the next, so it is gathered over all the
        // polls made here. The flag is only ever set, so the caller has to start it at false.
        if (changed && status.discChanged)
            *changed = true;
        if (status.state == state)
            return true;
        // Short enough that a wait ends soon after the state is reached; the default limit of five
        // seconds only matters when it never is.
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Looks for `text` anywhere within a line, so a test can name the part of a log entry it cares
// about. An empty log contains nothing.
bool contains(const std::vector<std::string> &lines, const std::string &text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string &line) { return line.find(text) != std::string::npos; });
}

class FakeCdrom : public test::FakeCdromTest {
protected:
    // A drive at `device` holding `cue`, opened as the program opens it.
    std::unique_ptr<CdDrive> openDrive(const std::string &device, const fs::path &cue)
    {
        // The order matters: the device has to exist before a disc goes in, and the disc is in
        // before the drive is opened, so the first poll already has something to find.
        m_control->addDrive(device);
        m_control->insert(device, cue);
        return CdioDrive::open(QString::fromStdString(device));
    }
};

struct DiscCase {
    const char *name;
    DiscImageLayout disc;
};

class FakeCdromDiscs : public FakeCdrom, public ::testing::WithParamInterface<DiscCase> {};

TEST_P(FakeCdromDiscs, TableOfContentsAndLengthsAreExactToTheFrame)
{
    const DiscImageLayout &shape = GetParam().disc;
    const auto drive = openDrive(kDevice, writeDisc("disc", shape));
    ASSERT_TRUE(drive);
    ASSERT_TRUE(pollUntil(*drive, DriveState::DiscPresent));
    const auto toc = drive->readToc();
    ASSERT_TRUE(toc);
    ASSERT_EQ(toc->tracks.size(), shape.tracks.size());
    std::int64_t start = 0;
    for (std::size_t i = 0; i < shape.tracks.size(); ++i) {
        EXPECT_EQ(toc->tracks[i].number, static_cast<int>(i + 1));
        EXPECT_EQ(toc->tracks[i].startLsn, start) << "track " << i + 1;
        EXPECT_EQ(toc->tracks[i].isAudio, !shape.tracks[i].data) << "track " << i + 1;
        start += shape.tracks[i].sectors;
    }
    EXPECT_EQ(toc->leadOutLsn, start);
}

TEST_P(FakeCdromDiscs, EveryAudioTrackReadsBackAsTheImagesPcm)
{
    const DiscImageLayout &shape = GetParam().disc;
    const fs::path cue = writeDisc("disc", shape);
    const auto drive = openDrive(kDevice, cue);
    ASSERT_TRUE(drive);
    ASSERT_TRUE(pollUntil(*drive, DriveState::DiscPresent));
    std::int64_t start = 0;
    for (std::size_t i = 0; i < shape.tracks.size(); start += shape.tracks[i].sectors, ++i) {
        if (shape.tracks[i].data)
            continue;
        std::vector<std::byte> pcm;
        for (std::int64_t at = start; at < start + shape.tracks[i].sectors; at += 25) {
            const int count = static_cast<int>(std::min<std::int64_t>(25, start + shape.tracks[i].sectors - at));
            const auto chunk = readSectors(*drive, static_cast<std::int32_t>(at), count);
            ASSERT_TRUE(chunk) << "track " << i + 1 << " at " << at;
            pcm.insert(pcm.end(), chunk->begin(), chunk->end());
        }
        std::vector<std::byte> expected = binBytes(cue, start, shape.tracks[i].sectors);
        if (shape.bigEndian) {
            for (std::size_t b = 0; b + 1 < expected.size(); b += 2)
                std::swap(expected[b], expected[b + 1]);
        }
        EXPECT_TRUE(pcm == expected) << "track " << i + 1;
        // And it is the track's own tone, little-endian, from its first sample.
        const auto first = static_cast<std::int16_t>(std::to_integer<std::uint16_t>(pcm[4])
                                                     | std::to_integer<std::uint16_t>(pcm[5]) << 8);
        EXPECT_EQ(first, toneSample(static_cast<int>(i + 1), 1));
    }
}

// The lengths avoid whole seconds where they can, so that an error of a single frame in converting
// times shows. The last value inside a TrackSpec marks a data track, and the one after the tracks
// a big-endian image.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FakeCdromDiscs,
    ::testing::Values(DiscCase{"OneTrack", {{{sectors(0, 3, 1)}}}},
                      DiscCase{"OddLengths", {{{sectors(0, 2, 74)}, {sectors(0, 1, 1)}, {sectors(0, 3, 37)}}}},
                      DiscCase{"AudioThenData", {{{sectors(0, 2, 5)}, {sectors(0, 1, 0)}, {sectors(0, 1, 0), true}}}},
                      DiscCase{"BigEndian", {{{sectors(0, 1, 10)}, {sectors(0, 2, 3)}}, true}}),
    [](const ::testing::TestParamInfo<DiscCase> &info) { return std::string(info.param.name); });

TEST_F(FakeCdrom, TrayOpenedAndClosedFromOutsideIsReportedByPoll)
{
    const fs::path cue = writeDisc("disc", {{{sectors(0, 2)}, {sectors(0, 2)}}});
    const auto drive = openDrive(kDevice, cue);
    ASSERT_TRUE(drive);
    ASSERT_TRUE(pollUntil(*drive, DriveState::DiscPresent));

    // The tray is moved through the control and not through the drive object, as if by the button
    // on its front. The object can learn of it only by polling.
    m_control->openTray(kDevice);
    EXPECT_TRUE(pollUntil(*drive, DriveState::TrayOpen));
    // With the tray open, neither the table nor the sound may be served from what was read
    // earlier.
    EXPECT_FALSE(drive->readToc());
    EXPECT_FALSE(readSectors(*drive, 0, 1));

    m_control->closeTray(kDevice);
    ASSERT_TRUE(pollUntil(*drive, DriveState::DiscPresent));
    ASSERT_TRUE(drive->readToc());
    EXPECT_EQ(drive->readToc()->tracks.size(), 2u);
    EXPECT_TRUE(readSectors(*drive, 0, 1));

    // Taken out while open: the closed tray holds nothing.
    m_control->openTray(kDevice);
    ASSERT_TRUE(pollUntil(*drive, DriveState::TrayOpen));
    // The disc is taken out before the tray closes, so the drive goes from open to empty without a
    // moment with a disc in it.
    m_control->remove(kDevice);
    m_control->closeTray(kDevice);
    EXPECT_TRUE(pollUntil(*drive, DriveState::NoDisc));
    EXPECT_FALSE(drive->readToc());
}

// While a disc is in and the tray shut, a look asks the kernel's record of media changes and
// nothing else; a tray opened from outside is still seen at the next look.
TEST_F(FakeCdrom, ALookAtADriveHoldingADiscAsksOnlyWhetherItsMediaChanged)
{
    const auto drive = openDrive(kDevice, writeDisc("disc", {{{sectors(0, 2)}}}));
    ASSERT_TRUE(drive);
    ASSERT_TRUE(pollUntil(*drive, DriveState::DiscPresent));
    m_control->trace(true);
    const std::size_t before = m_control->logOf(kDevice, "trace").size();
    for (int look = 0; look < 3; ++look)
        EXPECT_EQ(drive->poll().state, DriveState::DiscPresent);
    const auto asked = m_control->logOf(kDevice, "trace");
    ASSERT_EQ(asked.size() - before, 3u);
    for (std::size_t i = before; i < asked.size(); ++i)
        EXPECT_EQ(asked[i], "trace ioctl 0x5325") << asked[i];
    m_control->trace(false);

    m_control->openTray(kDevice);
    EXPECT_EQ(drive->poll().state, DriveState::TrayOpen);
}

struct LongReadCase {
    const char *name;
    int transferKiB;               // the kernel's limit for one command; 0: the node does not say
    int driveSectors;              // the most the drive takes in one READ CD; 0: any
    bool withC2;
    std::vector<int> commands;     // the READ CD commands a read of 75 sectors goes as
    std::vector<int> nextCommands; // and the next read's
};

class FakeCdromLongReads : public FakeCdrom, public ::testing::WithParamInterface<LongReadCase> {};

// A read goes to the drive in as few READ CD commands as the kernel passes (found once for the
// drive), each as long as it allows; in commands of 16 sectors once the drive refused a longer
// one; and where the node says nothing, as libcdio sends it (whole, and with C2 pointers in
// commands of 16). The audio is the image's either way.
TEST_P(FakeCdromLongReads, AReadGoesAsFewCommandsAsTheDriveAndKernelTake)
{
    const LongReadCase &row = GetParam();
    const fs::path cue = writeDisc("disc", {{{sectors(0, 5)}}});
    m_control->addDrive(kDevice);
    m_control->maxTransfer(kDevice, row.transferKiB);
    m_control->maxRead(kDevice, row.driveSectors);
    m_control->insert(kDevice, cue);
    const auto drive = CdioDrive::open(QString::fromStdString(kDevice));
    ASSERT_TRUE(drive);
    ASSERT_TRUE(pollUntil(*drive, DriveState::DiscPresent));

    const auto commandsOfRead = [&](std::int32_t lsn) {
        const std::size_t before = m_control->logOf(kDevice, "read-cd ").size();
        std::vector<std::byte> pcm(75 * kBytesPerSector);
        std::vector<std::uint8_t> errors(75 * kC2BytesPerSector);
        const bool read = row.withC2 ? drive->readAudioWithErrors(lsn, 75, pcm, errors) : drive->readAudio(lsn, 75, pcm);
        EXPECT_TRUE(read);
        EXPECT_TRUE(pcm == binBytes(cue, lsn, 75)) << "at " << lsn;
        std::vector<int> lengths;
        const auto lines = m_control->logOf(kDevice, "read-cd ");
        for (std::size_t i = before; i < lines.size(); ++i) {
            long at = 0, count = 0;
            char outcome[16] = {};
            if (std::sscanf(lines[i].c_str(), "read-cd %ld %ld %15s", &at, &count, outcome) == 3 && std::string(outcome) == "ok")
                lengths.push_back(static_cast<int>(count));
        }
        return lengths;
    };
    EXPECT_EQ(commandsOfRead(0), row.commands);
    EXPECT_EQ(commandsOfRead(75), row.nextCommands);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, FakeCdromLongReads,
    ::testing::Values(LongReadCase{"UsbBridge", 120, 0, false, {52, 23}, {52, 23}},
                      LongReadCase{"UsbBridgeWithC2", 120, 0, true, {46, 29}, {46, 29}},
                      LongReadCase{"WideQueue", 512, 0, false, {75}, {75}},
                      LongReadCase{"NodeSaysNothing", 0, 0, false, {75}, {75}},
                      LongReadCase{"NodeSaysNothingWithC2", 0, 0, true, {16, 16, 16, 16, 11}, {16, 16, 16, 16, 11}},
                      LongReadCase{"DriveRefusesLongCommands", 512, 20, false, {16, 16, 16, 16, 11}, {16, 16, 16, 16, 11}},
                      LongReadCase{"DriveRefusesLongC2Commands", 512, 20, true, {16, 16, 16, 16, 11}, {16, 16, 16, 16, 11}}),
    [](const ::testing::TestParamInfo<LongReadCase> &info) { return std::string(info.param.name); });

TEST_F(FakeCdrom, DiscSwappedUnderAClosedTrayIsNoticedAndItsTableRead)
{
    const fs::path first = writeDisc("first", {{{sectors(0, 2)}, {sectors(0, 2)}}});
    const fs::path second = writeDisc("second", {{{sectors(0, 1)}, {sectors(0, 1)}, {sectors(0, 1, 40)}}});
    const auto drive = openDrive(kDevice, first);
    ASSERT_TRUE(drive);
    ASSERT_TRUE(pollUntil(*drive, DriveState::DiscPresent));
    ASSERT_EQ(drive->readToc()->tracks.size(), 2u);
    // The first poll has already used up any change reported for the disc now in the drive.
    // Without this check, the change seen below could be a leftover.
    EXPECT_FALSE(drive->poll().discChanged);

    m_control->insert(kDevice, second);
    // A single poll, not a wait: the swap has to be noticed at the first look, although the state
    // is DiscPresent both before and after it.
    const DriveStatus status = drive->poll();
    EXPECT_TRUE(status.discChanged);
    EXPECT_EQ(status.state, DriveState::DiscPresent);
    const auto toc = drive->readToc();
    ASSERT_TRUE(toc);
    ASSERT_EQ(toc->tracks.size(), 3u);
    // The tracks of the new disc are 75, 75 and 115 sectors, 265 together. The first disc ended at
    // 300.
    EXPECT_EQ(toc->leadOutLsn, sectors(0, 3, 40));
    // Sectors come from the new disc: track 3's tone.
    const auto pcm = readSectors(*drive, static_cast<std::int32_t>(sectors(0, 2)), 1);
    ASSERT_TRUE(pcm);
    EXPECT_TRUE(*pcm == binBytes(second, sectors(0, 2), 1));
    EXPECT_FALSE(drive->poll().discChanged);
}

TEST_F(FakeCdrom, EjectOpensTheTrayAndCloseTrayClosesItBothLogged)
{
    const auto drive = openDrive(kDevice, writeDisc("disc", {{{sectors(0, 2)}}}));
    ASSERT_TRUE(drive);
    ASSERT_TRUE(pollUntil(*drive, DriveState::DiscPresent));

    EXPECT_TRUE(drive->eject());
    EXPECT_TRUE(pollUntil(*drive, DriveState::TrayOpen));
    // The state alone could come from elsewhere; the log shows that the request reached the drive
    // and was carried out.
    EXPECT_TRUE(contains(m_control->logOf(kDevice, "eject"), "eject ok"));

    EXPECT_TRUE(drive->closeTray());
    EXPECT_TRUE(pollUntil(*drive, DriveState::DiscPresent));
    EXPECT_FALSE(m_control->logOf(kDevice, "closetray").empty());
    EXPECT_TRUE(drive->readToc());
}

TEST_F(FakeCdrom, LockedTrayRefusesEjectAndTheDiscStays)
{
    const auto drive = openDrive(kDevice, writeDisc("disc", {{{sectors(0, 2)}}}));
    ASSERT_TRUE(drive);
    ASSERT_TRUE(pollUntil(*drive, DriveState::DiscPresent));
    m_control->lock(kDevice);

    EXPECT_FALSE(drive->eject());
    // The music goes on: the very next read, before any look at the drive, still works.
    EXPECT_TRUE(readSectors(*drive, 0, 1));
    // The refused eject must leave no mark on the object: it still reports the disc, and the table
    // can still be read.
    EXPECT_EQ(drive->poll().state, DriveState::DiscPresent);
    EXPECT_TRUE(drive->readToc());
    EXPECT_TRUE(contains(m_control->logOf(kDevice, "eject"), "refused"));
    // Has to be asked before the lock is released, since the successful eject that follows is
    // logged as well.
    EXPECT_FALSE(contains(m_control->logOf(kDevice, "eject"), "eject ok"));

    m_control->unlock(kDevice);
    EXPECT_TRUE(drive->eject());
    EXPECT_TRUE(pollUntil(*drive, DriveState::TrayOpen));
}

TEST_F(FakeCdrom, ReadSpeedAskedIsWhatTheDriveIsSent)
{
    const auto drive = openDrive(kDevice, writeDisc("disc", {{{sectors(0, 2)}}}));
    ASSERT_TRUE(drive);
    drive->setReadSpeed(4);
    const auto speeds = m_control->logOf(kDevice, "speed");
    // back() on an empty vector is undefined, so an empty log has to end the test here.
    ASSERT_FALSE(speeds.empty());
    // rfind with position 0 tests for a prefix. The space after the 4 keeps a speed of 40 or 48
    // from passing.
    EXPECT_EQ(speeds.back().rfind("speed 4 ", 0), 0u) << speeds.back();
}

TEST_F(FakeCdrom, ScratchedSectorsFailAfterTheDriveRetriesAndTheRestReads)
{
    const auto drive = openDrive(kDevice, writeDisc("disc", {{{sectors(0, 4)}}}));
    ASSERT_TRUE(drive);
    ASSERT_TRUE(pollUntil(*drive, DriveState::DiscPresent));
    constexpr auto kDelay = 300ms;
    // Sectors 100 to 109 are unreadable, and a read that touches them fails after 300 ms.
    m_control->scratch(kDevice, 100, 10, kDelay);

    const auto before = std::chrono::steady_clock::now();
    // Covers 95 to 104, half good and half scratched. The read fails as a whole, with no part of
    // it handed over.
    EXPECT_FALSE(readSectors(*drive, 95, 10));
    EXPECT_GE(std::chrono::steady_clock::now() - before, kDelay);
    EXPECT_FALSE(readSectors(*drive, 109, 1));
    // The reads of 80 to 99 and 110 to 134 touch the scratch from either side without entering it.
    // With the failure at 109 just above, they pin the damaged range to the exact sector.
    EXPECT_TRUE(readSectors(*drive, 80, 20));
    EXPECT_TRUE(readSectors(*drive, 110, 25));
    EXPECT_TRUE(contains(m_control->logOf(kDevice, "read-cd"), "read-cd 95 10 eio"));

    m_control->clearScratches(kDevice);
    EXPECT_TRUE(readSectors(*drive, 95, 10));
}

// A disc spinning up is not waited for: the drive counts as empty, answering at once, until
// it is ready, and then reports the disc as one put in.
TEST_F(FakeCdrom, ADiscSpinningUpCountsAsNoDiscUntilItIsReady)
{
    const fs::path cue = writeDisc("disc", {{{sectors(0, 2)}, {sectors(0, 2)}}});
    m_control->addDrive(kDevice);
    // The spin-up time is set while the drive is still empty, and the disc goes into an open tray,
    // so the spinning starts when the tray closes below and not before the drive is opened.
    m_control->spinUp(kDevice, 1200ms);
    m_control->openTray(kDevice);
    m_control->insert(kDevice, cue);
    const auto drive = CdioDrive::open(QString::fromStdString(kDevice));
    ASSERT_TRUE(drive);
    ASSERT_TRUE(pollUntil(*drive, DriveState::TrayOpen));

    m_control->closeTray(kDevice);
    // Taken after the tray is closed and used twice: the first look must return well before the
    // 1200 ms are over, and the disc must not be ready much sooner than that.
    const auto before = std::chrono::steady_clock::now();
    const DriveStatus status = drive->poll();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1000ms) << "the look waited for the spin-up";
    EXPECT_EQ(status.state, DriveState::NoDisc);
    EXPECT_FALSE(drive->readToc());

    ASSERT_TRUE(pollUntil(*drive, DriveState::DiscPresent));
    // Asks for 1000 ms and not the full 1200, which leaves room between the tray closing and the
    // clock being read.
    EXPECT_GE(std::chrono::steady_clock::now() - before, 1000ms);
    const auto toc = drive->readToc();
    ASSERT_TRUE(toc);
    EXPECT_EQ(toc->tracks.size(), 2u);
}

TEST_F(FakeCdrom, SlowReadsTakeRealTimeAtOneTimesSpeed)
{
    const auto drive = openDrive(kDevice, writeDisc("disc", {{{sectors(0, 3)}}}));
    ASSERT_TRUE(drive);
    ASSERT_TRUE(pollUntil(*drive, DriveState::DiscPresent));
    m_control->slowReads(kDevice, 1.0);
    const auto before = std::chrono::steady_clock::now();
    // 75 sectors are one second of sound, so at single speed the three reads together must take at
    // least a second. Each alone need take only a third of it.
    for (int at = 0; at < 75; at += 25)
        ASSERT_TRUE(readSectors(*drive, at, 25));
    EXPECT_GE(std::chrono::steady_clock::now() - before, 1000ms);
}

TEST_F(FakeCdrom, DriveThatVanishesFailsEverythingAndOpensAgainWhenBack)
{
    const auto drive = openDrive(kDevice, writeDisc("disc", {{{sectors(0, 2)}}}));
    ASSERT_TRUE(drive);
    ASSERT_TRUE(pollUntil(*drive, DriveState::DiscPresent));

    m_control->vanish(kDevice);
    EXPECT_FALSE(readSectors(*drive, 0, 1));
    // Any state but DiscPresent will do, as the test does not fix how a missing drive is named.
    EXPECT_NE(drive->poll().state, DriveState::DiscPresent);
    EXPECT_FALSE(drive->readToc());
    EXPECT_FALSE(drive->eject());
    EXPECT_FALSE(drive->closeTray());
    EXPECT_FALSE(CdioDrive::open(QString::fromStdString(kDevice)));

    // The returned drive is opened anew and only the new object is tested; nothing is asked of the
    // old one after the drive is back. The disc is still in it, as the read shows.
    m_control->comeBack(kDevice);
    const auto again = CdioDrive::open(QString::fromStdString(kDevice));
    ASSERT_TRUE(again);
    EXPECT_TRUE(pollUntil(*again, DriveState::DiscPresent));
    EXPECT_TRUE(readSectors(*again, 0, 1));
}

// The kernel interfaces libcdio 2.1 leaves aside, as other programs use them: the timed
// media change, CDROMREADAUDIO, SG_IO, statx, and the refusals of what a drive does not know.
TEST_F(FakeCdrom, KernelInterfacesOutsideLibcdiosPathAnswerAsADriveDoes)
{
    const fs::path first = writeDisc("first", {{{sectors(0, 2)}, {sectors(0, 1)}}});
    m_control->addDrive(kDevice);
    m_control->insert(kDevice, first);

    struct statx info {};
    ASSERT_EQ(::statx(AT_FDCWD, kDevice, 0, STATX_BASIC_STATS, &info), 0);
    EXPECT_TRUE(S_ISBLK(info.stx_mode));

    // O_NONBLOCK opens the drive itself, whether or not a disc is ready in it.
    const int fd = ::open(kDevice, O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);

    cdrom_timed_media_change_info change{};
    ASSERT_EQ(::ioctl(fd, CDROM_TIMED_MEDIA_CHANGE, &change), 0);
    EXPECT_TRUE(change.media_flags & MEDIA_CHANGED_FLAG);
    // The same structure is passed on purpose: the call before has stored its time stamp there,
    // and a change is reported only against that stamp. The first call starts from zero and so
    // sees the disc as new, the second sees nothing, and the third sees the swap.
    ASSERT_EQ(::ioctl(fd, CDROM_TIMED_MEDIA_CHANGE, &change), 0);
    EXPECT_FALSE(change.media_flags & MEDIA_CHANGED_FLAG);
    m_control->insert(kDevice, writeDisc("second", {{{sectors(0, 1)}}}));
    ASSERT_EQ(::ioctl(fd, CDROM_TIMED_MEDIA_CHANGE, &change), 0);
    EXPECT_TRUE(change.media_flags & MEDIA_CHANGED_FLAG);
    // Puts the first disc back, because the reads below are compared with its bin.
    m_control->insert(kDevice, first);

    std::vector<std::byte> pcm(2 * kBytesPerSector);
    cdrom_read_audio audio{};
    audio.addr.lba = 10;
    audio.addr_format = CDROM_LBA;
    audio.nframes = 2;
    audio.buf = reinterpret_cast<__u8 *>(pcm.data());
    ASSERT_EQ(::ioctl(fd, CDROMREADAUDIO, &audio), 0);
    EXPECT_TRUE(pcm == binBytes(first, 10, 2));
    // 76 frames are one more than a second, the most the kernel takes in one call. The buffer
    // holds only two sectors, so the refusal has to come before any sound is written.
    audio.nframes = 76;
    EXPECT_EQ(::ioctl(fd, CDROMREADAUDIO, &audio), -1);
    EXPECT_EQ(errno, EINVAL);

    // SG_IO: READ CD of two CD-DA sectors, then commands that end in a check condition.
    struct Case {
        const char *name;
        std::vector<unsigned char> cdb;
        int senseKey, asc, ascq;
    };
    // READ CD (0xBE) has the address in bytes 2 to 5 and the length in bytes 6 to 8, so the first
    // case reads two sectors from 150. The one past the lead-out asks for 0x1000 = 4096 on a disc
    // of 225 sectors. A sense key of 0 stands for a command that succeeds.
    const std::vector<Case> cases = {
        {"read cd", {0xBE, 0x04, 0, 0, 0, 150, 0, 0, 2, 0x10, 0, 0}, 0, 0, 0},
        {"test unit ready", {0x00, 0, 0, 0, 0, 0}, 0, 0, 0},
        {"unknown opcode", {0xFF, 0, 0, 0, 0, 0}, 0x05, 0x20, 0x00},
        {"read past the lead-out", {0xBE, 0x04, 0, 0, 0x10, 0, 0, 0, 1, 0x10, 0, 0}, 0x05, 0x21, 0x00},
        {"mode sense of a page it lacks", {0x5A, 0, 0x05, 0, 0, 0, 0, 0, 64, 0}, 0x05, 0x24, 0x00},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::byte> data(2 * kBytesPerSector);
        unsigned char sense[32] = {};
        sg_io_hdr_t header{};
        header.interface_id = 'S';
        header.dxfer_direction = SG_DXFER_FROM_DEV;
        header.cmd_len = static_cast<unsigned char>(c.cdb.size());
        header.cmdp = const_cast<unsigned char *>(c.cdb.data());
        header.dxferp = data.data();
        header.dxfer_len = static_cast<unsigned>(data.size());
        header.sbp = sense;
        header.mx_sb_len = sizeof sense;
        // The ioctl succeeds even when the command does not; the refusal is found in the status
        // and the sense data.
        ASSERT_EQ(::ioctl(fd, SG_IO, &header), 0);
        EXPECT_EQ(header.status == 0, c.senseKey == 0);
        if (c.senseKey != 0) {
            EXPECT_TRUE(header.info & SG_INFO_CHECK);
            // In this sense format the key is the low half of byte 2, and bytes 12 and 13 say more
            // closely what was wrong.
            EXPECT_EQ(sense[2] & 0x0F, c.senseKey);
            EXPECT_EQ(sense[12], c.asc);
            EXPECT_EQ(sense[13], c.ascq);
        } else if (c.cdb[0] == 0xBE) {
            // Nothing may be left untransferred, so the whole buffer can be compared. The command
            // that only tests readiness returns no data and is not checked here.
            EXPECT_EQ(header.resid, 0);
            EXPECT_TRUE(data == binBytes(first, 150, 2));
        }
    }

    // With the tray open: no medium, both for a TEST UNIT READY and for the TOC ioctl.
    m_control->openTray(kDevice);
    EXPECT_EQ(::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT), CDS_TRAY_OPEN);
    cdrom_tochdr header{};
    EXPECT_EQ(::ioctl(fd, CDROMREADTOCHDR, &header), -1);
    // errno is checked straight after the failed call, before another call can overwrite it.
    EXPECT_EQ(errno, ENOMEDIUM);

    EXPECT_EQ(::ioctl(fd, CDROM_CHANGER_NSLOTS), -1);
    EXPECT_EQ(errno, EINVAL);
    // 0x5328 is the number of CDROM_CHANGER_NSLOTS, the request just refused; the simulation logs
    // what it does not know.
    EXPECT_TRUE(contains(m_control->logOf(kDevice, "unknown-ioctl"), "unknown-ioctl 0x5328"));
    EXPECT_EQ(::close(fd), 0);
}

TEST_F(FakeCdrom, TheSystemsDeviceListIncludesItAtTheUsualPaths)
{
    // The simulated drive has to appear both in libcdio's own search and in the program's list,
    // which is built on top of it or beside it, under the very path it was added with.
    for (const std::string device : {"/dev/cdrom", "/dev/sr0"}) {
        SCOPED_TRACE(device);
        m_control->addDrive(device);
        const auto drives = CdioHandle::systemDrives();
        EXPECT_NE(std::find(drives.begin(), drives.end(), device), drives.end());
        // Unset before the list is made, so that a value inherited from the surrounding
        // environment has no part in the result.
        qunsetenv("RONDALIN_DRIVES");
        EXPECT_TRUE(listDriveDesignations().contains(QString::fromStdString(device)));
    }
}

}  // namespace
}  // namespace rondalin
