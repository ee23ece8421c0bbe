// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "device/drives/cdio_drive.h"
#include "device/fidelity/de_emphasis.h"
#include "device/playback_engine.h"
#include "device/sector_reader.h"
#include "verify/sector_tap.h"
#include "device/drives/cue_sheet.h"
#include "disc_image_writer.h"
#include "drive_reads.h"
#include "support/fake_cdrom_control.h"
#include "support/fake_cdrom_fixture.h"

// The faults of real drives and discs, as the simulated drive plays them and the real
// CdioDrive sees them through libcdio: reads that slip, damage with and without C2 pointers,
// pre-emphasised tracks, raw reads and CD-TEXT in the lead-in. The simulated drive's tests run
// with it preloaded (the FakeCdrom.Drive ctest entry) and skip elsewhere.

namespace rondalin {
namespace {

using test::FakeCdromControl;
using rondalin::testing::readSectors;
using rondalin::testing::sectors;
namespace fs = std::filesystem;

constexpr const char *kDevice = "/dev/sr6";
// One left and one right 16-bit sample. A sector holds 588 of these frames, 2352 bytes, which is
// why sector numbers are multiplied by 588 below whenever a position is counted in frames.
constexpr std::size_t kFrameBytes = 4;

// The reference for every comparison: sectors straight from the bin file beside the cue, past the
// drive and libcdio. The vector starts zeroed and its size depends on `count` alone, so a range
// running past the end of the file gives trailing zeros and no error. Callers must stay inside the
// disc they wrote.
std::vector<std::byte> binBytes(const fs::path &cue, std::int64_t firstSector, std::int64_t count)
{
    std::ifstream in(binPathFor(cue), std::ios::binary);
    in.seekg(firstSector * kBytesPerSector);
    std::vector<std::byte> bytes(static_cast<std::size_t>(count * kBytesPerSector));
    in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Where `read` starts in `disc` (bytes of the image from sector `base` on), in stereo samples
// from `expectedFrame`: the one offset within `range` at which it matches exactly.
std::optional<int> landing(const std::vector<std::byte> &disc, const std::vector<std::byte> &read, std::int64_t expectedFrame,
                           int range)
{
    std::optional<int> found;
    // Offsets are in frames and starts in bytes: for sector 20 the expected frame is 11760, and
    // offset -8 looks at byte 11752 * 4 = 47008.
    for (int offset = -range; offset <= range; ++offset) {
        const std::int64_t start = (expectedFrame + offset) * static_cast<std::int64_t>(kFrameBytes);
        // Candidates that would begin before `disc` or run over its end are skipped, since
        // std::equal would otherwise read outside the vector.
        if (start < 0 || start + static_cast<std::int64_t>(read.size()) > static_cast<std::int64_t>(disc.size()))
            continue;
        if (std::equal(read.begin(), read.end(), disc.begin() + start)) {
            // A second match makes the position ambiguous, so it counts as no landing. Repeating
            // content such as a steady tone or silence would end here, which is why the callers
            // use the noise disc.
            if (found)
                return std::nullopt;
            found = offset;
        }
    }
    return found;
}

// A pseudo-random, never-repeating disc, so that a slipped read matches at one offset only.
DiscImageLayout noiseDisc()
{
    DiscImageLayout disc;
    disc.tracks = {TrackLayout{sectors(0, 2), true}, TrackLayout{sectors(0, 2), true}};
    return disc;
}

// The outcome of one command. `data` is cut to the bytes that were transferred, so loops over it
// can use its size as the bound, but it means something only when `ok` is set.
struct MmcReply {
    bool ok = false;
    std::vector<std::uint8_t> data;
};

// Sends a command through SG_IO, past libcdio, so that a test sees the drive's own bytes. `cdb` is
// taken by value because the header wants a pointer to writable memory, and it has to live until
// the ioctl returns.
MmcReply mmcCommand(int fd, std::vector<unsigned char> cdb, std::size_t bytes)
{
    MmcReply reply;
    reply.data.resize(bytes);
    unsigned char sense[32] = {};
    sg_io_hdr_t header{};
    header.interface_id = 'S';
    header.dxfer_direction = SG_DXFER_FROM_DEV;
    header.cmd_len = static_cast<unsigned char>(cdb.size());
    header.cmdp = cdb.data();
    header.dxferp = reply.data.data();
    header.dxfer_len = static_cast<unsigned>(bytes);
    header.sbp = sense;
    header.mx_sb_len = sizeof sense;
    // Two things can go wrong: the ioctl itself, and the command, which the drive reports in
    // `status` while the ioctl still returns 0. Both must be zero.
    reply.ok = ::ioctl(fd, SG_IO, &header) == 0 && header.status == 0;
    // resid is the part of the buffer that was not filled. A reply of 48 bytes to a request for
    // 800 leaves 752, and the vector shrinks to 48. A negative resid is taken as 0, so the vector
    // never grows past the buffer the drive was given.
    reply.data.resize(bytes - static_cast<std::size_t>(std::max(header.resid, 0)));
    return reply;
}

// Bitwise CRC-16 with polynomial 0x1021, starting at 0, highest bit first, and inverted at the end
// as CD-TEXT packs store it. The single byte 0x01 shifts in seven zeros and then a one, which
// leaves 0x1021, and 0xEFDE is returned.
std::uint16_t packCrc(const std::uint8_t *bytes, std::size_t count)
{
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < count; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            // The bit about to be shifted out is compared with the next message bit. This has to
            // be worked out before the shift, which loses it.
            const bool top = ((crc >> 15) & 1) != (((bytes[i] >> bit) & 1) != 0);
            crc = static_cast<std::uint16_t>(crc << 1);
            if (top)
                crc ^= 0x1021;
        }
    }
    return static_cast<std::uint16_t>(~crc);
}

class FakeCdromFaults : public test::FakeCdromTest {
protected:
    // The data-track bytes of the noise disc stand in for audio: the drive is told the
    // tracks are audio by a sheet of our own, with the same bin.
    fs::path audioSheetFor(const fs::path &cue, const std::string &extra = {}) const
    {
        // The sheet lies in the same folder as the bin because its FILE line gives only the bin's
        // bare name. Track 2 starts at 00:02:00, sector 150, which is where the noise disc's
        // second track begins; a disc of another shape would not fit this sheet.
        const fs::path sheet = cue.parent_path() / ("audio-" + cue.filename().string());
        std::ofstream out(sheet);
        out << "FILE \"" << binPathFor(cue).filename().string() << "\" BINARY\n"
            << "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n" << extra << "    INDEX 01 00:02:00\n";
        return sheet;
    }

    // The device must exist and hold the disc before open() is called. The returned drive talks to
    // the same simulated device that m_control goes on changing, so faults set later act on it
    // without opening it again.
    std::unique_ptr<CdDrive> openDrive(const fs::path &cue)
    {
        m_control->addDrive(kDevice);
        m_control->insert(kDevice, cue);
        return CdioDrive::open(QString::fromStdString(kDevice));
    }
};

TEST_F(FakeCdromFaults, JitteredReadsLandWithinTheRangeEachWhereItWillAndTheStreamIsNoLongerAccurate)
{
    const fs::path cue = writeDisc("noise", noiseDisc());
    const auto drive = openDrive(audioSheetFor(cue));
    ASSERT_TRUE(drive);
    EXPECT_TRUE(drive->audioReadAbilities().accurateStream);
    const std::vector<std::byte> disc = binBytes(cue, 0, sectors(0, 4));

    // The range is in frames: 8 is a small slip and 588 a whole sector. The drive opened before
    // the loop must report the lost accuracy as soon as the jitter is set.
    for (const int jitter : {8, 588}) {
        SCOPED_TRACE(jitter);
        m_control->jitter(kDevice, jitter);
        EXPECT_FALSE(drive->audioReadAbilities().accurateStream);
        std::set<int> landings;
        for (int i = 0; i < 12; ++i) {
            // Sectors 20 to 97 are asked for, five at a time, so even a slip of one sector either
            // way stays between sectors 19 and 102. Every possible landing is therefore inside the
            // 300 sectors of `disc`.
            const std::int32_t lsn = 20 + 7 * i;
            const auto read = readSectors(*drive, lsn, 5);
            ASSERT_TRUE(read);
            const auto offset = landing(disc, *read, std::int64_t{lsn} * 588, jitter);
            ASSERT_TRUE(offset) << "read " << i << " matches nowhere within the jitter";
            landings.insert(*offset);
        }
        // Twelve reads need only give four different offsets, since chance may repeat one. A drive
        // that slipped by the same amount each time would leave a single entry in the set and
        // fail.
        EXPECT_GT(landings.size(), 3u) << "a new landing for each read";
    }

    m_control->jitter(kDevice, 0);
    EXPECT_TRUE(drive->audioReadAbilities().accurateStream);
    // The read gives an optional, and an empty one never equals a vector, so a refused read fails
    // here as well as a slipped one.
    EXPECT_EQ(readSectors(*drive, 30, 5), binBytes(cue, 30, 5));
}

TEST_F(FakeCdromFaults, DamageSpoilsAboutItsShareInBurstsAndC2MarksExactlyTheWrongBytes)
{
    const fs::path cue = writeDisc("tones", {{{sectors(0, 3)}}});
    const auto drive = openDrive(cue);
    ASSERT_TRUE(drive);
    ASSERT_TRUE(drive->audioReadAbilities().c2Pointers);
    m_control->damage(kDevice, 60, 100, 10);

    constexpr int kFirst = 40, kCount = 140;
    const std::vector<std::byte> clean = binBytes(cue, kFirst, kCount);
    std::vector<std::byte> pcm(static_cast<std::size_t>(kCount) * kBytesPerSector);
    std::vector<std::uint8_t> errors(static_cast<std::size_t>(kCount) * kC2BytesPerSector);
    ASSERT_TRUE(drive->readAudioWithErrors(kFirst, kCount, pcm, errors));

    std::size_t wrongFrames = 0, bursts = 0, wrongOutside = 0, misflagged = 0;
    bool previousWrong = false;
    for (std::size_t byte = 0; byte < pcm.size(); ++byte) {
        const bool wrong = pcm[byte] != clean[byte];
        const bool flagged = (errors[byte / 8] >> (7 - byte % 8)) & 1;
        misflagged += wrong != flagged;
        const auto lsn = kFirst + static_cast<int>(byte / kBytesPerSector);
        if (wrong && (lsn < 60 || lsn >= 160))
            ++wrongOutside;
        if (byte % kFrameBytes == 0) {
            bool frameWrong = false;
            for (std::size_t b = byte; b < byte + kFrameBytes; ++b)
                frameWrong = frameWrong || pcm[b] != clean[b];
            wrongFrames += frameWrong;
            bursts += frameWrong && !previousWrong;
            previousWrong = frameWrong;
        }
    }
    EXPECT_EQ(misflagged, 0u);
    EXPECT_EQ(wrongOutside, 0u);

    // The same sectors as a READ CD that also asks for each block's error byte: the same audio
    // and flags, the byte set where any of its sector's flags is, and its pad zero.
    constexpr int kRawFirst = 50, kRawCount = 40;  // clean and damaged sectors in one command
    constexpr std::size_t kBlock = kBytesPerSector + kC2BytesPerSector + 2;
    const int fd = ::open(kDevice, O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const MmcReply blocks = mmcCommand(fd, {0xBE, 0x04, 0, 0, 0, kRawFirst, 0, 0, kRawCount, 0x14, 0, 0}, kRawCount * kBlock);
    ::close(fd);
    ASSERT_TRUE(blocks.ok);
    ASSERT_EQ(blocks.data.size(), kRawCount * kBlock);
    int flaggedBlocks = 0;
    for (std::size_t i = 0; i < std::size_t{kRawCount}; ++i) {
        const std::uint8_t *block = blocks.data.data() + i * kBlock;
        const std::size_t sector = kRawFirst - kFirst + i;
        EXPECT_EQ(std::memcmp(block, pcm.data() + sector * kBytesPerSector, kBytesPerSector), 0) << i;
        const std::uint8_t *flags = errors.data() + sector * kC2BytesPerSector;
        EXPECT_EQ(std::memcmp(block + kBytesPerSector, flags, kC2BytesPerSector), 0) << i;
        std::uint8_t any = 0;
        for (std::size_t b = 0; b < kC2BytesPerSector; ++b)
            any |= flags[b];
        EXPECT_EQ(block[kBytesPerSector + kC2BytesPerSector], any) << i;
        EXPECT_EQ(block[kBytesPerSector + kC2BytesPerSector + 1], 0) << i;
        flaggedBlocks += any != 0;
    }
    EXPECT_GT(flaggedBlocks, 0);
    const double share = static_cast<double>(wrongFrames) / (100.0 * 588.0);
    EXPECT_GT(share, 0.005);
    EXPECT_LT(share, 0.02);
    EXPECT_GT(static_cast<double>(wrongFrames) / static_cast<double>(bursts), 3.0) << "in bursts, not lone samples";

    // The same samples are spoilt at every read, through the plain read too.
    EXPECT_EQ(readSectors(*drive, kFirst, kCount), pcm);

    m_control->reportC2(kDevice, false);
    EXPECT_FALSE(drive->audioReadAbilities().c2Pointers);
    EXPECT_FALSE(drive->readAudioWithErrors(kFirst, kCount, pcm, errors));
    EXPECT_TRUE(readSectors(*drive, kFirst, kCount));

    m_control->clearDamage(kDevice);
    EXPECT_EQ(readSectors(*drive, kFirst, kCount), clean);
}

TEST_F(FakeCdromFaults, PreEmphasisFlagIsInEveryFormOfTheTable)
{
    DiscImageLayout shape{{{sectors(0, 1)}, {sectors(0, 1)}, {sectors(0, 1)}}};
    shape.tracks[1].preEmphasis = true;
    const auto drive = openDrive(writeDisc("flagged", shape));
    ASSERT_TRUE(drive);
    const auto toc = drive->readToc();
    ASSERT_TRUE(toc);
    ASSERT_EQ(toc->tracks.size(), 3u);
    EXPECT_FALSE(toc->tracks[0].preEmphasis);
    EXPECT_TRUE(toc->tracks[1].preEmphasis);
    EXPECT_FALSE(toc->tracks[2].preEmphasis);

    const int fd = ::open(kDevice, O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // READ TOC in LBA and MSF form (8-byte descriptors from byte 4) and the full table
    // (11-byte descriptors, the track's point at byte 3).
    for (const unsigned char msf : {0x00, 0x02}) {
        const MmcReply formatted = mmcCommand(fd, {0x43, msf, 0, 0, 0, 0, 1, 0x03, 0x00, 0}, 800);
        ASSERT_TRUE(formatted.ok);
        for (std::size_t at = 4; at + 8 <= formatted.data.size(); at += 8) {
            const int number = formatted.data[at + 2];
            if (number <= 3) {
                EXPECT_EQ((formatted.data[at + 1] & 0x01) != 0, number == 2) << "track " << number;
            }
        }
    }
    const MmcReply full = mmcCommand(fd, {0x43, 0x02, 0x02, 0, 0, 0, 1, 0x03, 0x00, 0}, 800);
    ASSERT_TRUE(full.ok);
    int seen = 0;
    for (std::size_t at = 4; at + 11 <= full.data.size(); at += 11) {
        const int point = full.data[at + 3];
        if (point >= 1 && point <= 3) {
            ++seen;
            EXPECT_EQ((full.data[at + 1] & 0x01) != 0, point == 2) << "point " << point;
        }
    }
    EXPECT_EQ(seen, 3);
    ::close(fd);
}

TEST_F(FakeCdromFaults, CdTextFromTheSheetIsServedInPacksWithTheirCrcs)
{
    CueDiscText text;
    // At 30 characters the title is longer than the 12 text bytes of a pack, so it is split over
    // several packs and has to be put together again.
    text.disc = {"A Disc With A Rather Long Name", "The Players"};
    // Every track named: libcdio 2.1 passes over an empty string inside a pack and gives the
    // next track's text to the empty one.
    text.tracks = {{"First", "Solo"}, {"2", "Duo"}, {"Third Song", "Trio"}};
    const auto drive = openDrive(writeDisc("titled", {{{sectors(0, 1)}, {sectors(0, 1)}, {sectors(0, 1)}}}, text));
    ASSERT_TRUE(drive);
    const auto read = drive->readText();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, "A Disc With A Rather Long Name");
    EXPECT_EQ(read->performer, "The Players");
    ASSERT_EQ(read->tracks.size(), 3u);
    EXPECT_EQ(read->tracks[0].title, "First");
    EXPECT_EQ(read->tracks[0].performer, "Solo");
    EXPECT_EQ(read->tracks[1].title, "2");
    EXPECT_EQ(read->tracks[2].title, "Third Song");
    EXPECT_EQ(read->tracks[2].performer, "Trio");

    const int fd = ::open(kDevice, O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // Format 5 asks for the CD-TEXT packs themselves, with room for 0x1000 = 4096 bytes. That
    // holds at most 227 packs after the 4-byte header, so the sequence number checked below cannot
    // overflow its single byte.
    const MmcReply packs = mmcCommand(fd, {0x43, 0x00, 0x05, 0, 0, 0, 0, 0x10, 0x00, 0}, 4096);
    ::close(fd);
    ASSERT_TRUE(packs.ok);
    ASSERT_GT(packs.data.size(), 4u);
    ASSERT_EQ((packs.data.size() - 4) % 18, 0u);
    for (std::size_t at = 4; at < packs.data.size(); at += 18) {
        // A pack is 18 bytes: the first 16 are covered by the checksum, and the last two hold it,
        // high byte first.
        const std::uint16_t crc = packCrc(&packs.data[at], 16);
        EXPECT_EQ(packs.data[at + 16], crc >> 8) << "pack " << (at - 4) / 18;
        EXPECT_EQ(packs.data[at + 17], crc & 0xFF) << "pack " << (at - 4) / 18;
        EXPECT_EQ(packs.data[at + 2], (at - 4) / 18) << "sequence numbers count up";
    }

    // A disc without titles has none.
    m_control->insert(kDevice, writeDisc("plain", {{{sectors(0, 1)}}}));
    // The drive is opened anew after the change of disc, so the answer cannot come from text that
    // the first object may still hold.
    const auto reopened = CdioDrive::open(QString::fromStdString(kDevice));
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(reopened->readText());
}

TEST_F(FakeCdromFaults, ReadRawGivesOneSectorAtTheAddressInTheBuffer)
{
    const fs::path cue = writeDisc("tones", {{{sectors(0, 2)}, {sectors(0, 1), true}}});
    m_control->addDrive(kDevice);
    m_control->insert(kDevice, cue);
    const int fd = ::open(kDevice, O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // The first sector, one inside track 1, both sides of the boundary at 150, where the data
    // track begins, and 224, the last sector of the 225.
    for (const int lba : {0, 37, 149, 150, 224}) {
        SCOPED_TRACE(lba);
        std::vector<std::byte> buffer(CD_FRAMESIZE_RAW);
        cdrom_msf address{};
        // Disc addresses count from two seconds before sector 0. Sector 224 becomes 374 frames:
        // minute 0, second 374 / 75 = 4, frame 74.
        const int frames = lba + 150;
        address.cdmsf_min0 = static_cast<__u8>(frames / 4500);
        address.cdmsf_sec0 = static_cast<__u8>(frames / 75 % 60);
        address.cdmsf_frame0 = static_cast<__u8>(frames % 75);
        // The ioctl takes its address from the start of the same buffer that it then fills with
        // the sector, so the address has to be written afresh for each read.
        std::memcpy(buffer.data(), &address, sizeof address);
        ASSERT_EQ(::ioctl(fd, CDROMREADRAW, buffer.data()), 0);
        EXPECT_EQ(buffer, binBytes(cue, lba, 1));
    }
    std::vector<std::byte> beyond(CD_FRAMESIZE_RAW);
    cdrom_msf past{};
    // Minute 10 is sector 44850, far beyond the lead-out at 225.
    past.cdmsf_min0 = 10;
    std::memcpy(beyond.data(), &past, sizeof past);
    EXPECT_EQ(::ioctl(fd, CDROMREADRAW, beyond.data()), -1);
    ::close(fd);
}

// What a play of [first, end) on `drive` sends to the sound, through the engine and its reader.
std::vector<std::byte> played(std::unique_ptr<CdDrive> drive, std::int32_t first, std::int32_t end)
{
    // Takes the drive over for good, so a test that needs one afterwards opens another. The reader
    // is given the engine before the first pull, since it is what brings the sectors in.
    SectorReader reader;
    auto engine = std::make_shared<PlaybackEngine>(std::shared_ptr<CdDrive>(std::move(drive)),
                                                   std::vector<PlaySegment>{{first, end}}, EngineTuning{});
    reader.read(engine);
    std::vector<std::byte> all, buffer(8192);
    while (!engine->exhausted()) {
        const std::size_t got = engine->pull(buffer);
        // Only the `got` bytes just pulled are added. A short pull leaves old content in the rest
        // of the buffer, which must not reach the result.
        all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
    }
    return all;
}

// Signal to noise of `heard` against `clean`, over 16-bit samples, in dB.
double snrDb(const std::vector<std::byte> &heard, const std::vector<std::byte> &clean)
{
    double signal = 0, noise = 0;
    // Goes only as far as the shorter of the two and leaves out an odd last byte, so the callers
    // check the sizes themselves.
    for (std::size_t i = 0; i + 1 < std::min(heard.size(), clean.size()); i += 2) {
        std::int16_t a = 0, b = 0;
        std::memcpy(&a, &heard[i], 2);
        std::memcpy(&b, &clean[i], 2);
        const double want = b, got = a;
        signal += want * want;
        noise += (got - want) * (got - want);
    }
    // Identical sound would divide by zero, so it gets 1000, above any threshold used here. An
    // error of a tenth of the signal's amplitude gives a power ratio of 100 and thus 20 dB.
    return noise == 0 ? 1000.0 : 10 * std::log10(signal / noise);
}

TEST_F(FakeCdromFaults, PlayingOnAJitteringDriveLosesAndDoublesNoSample)
{
    const fs::path cue = writeDisc("noise", noiseDisc());
    auto drive = openDrive(audioSheetFor(cue));
    ASSERT_TRUE(drive);
    m_control->jitter(kDevice, 588);
    const std::vector<std::byte> heard = played(std::move(drive), 10, 290);
    ASSERT_EQ(heard.size(), 280u * kBytesPerSector);
    // The first read lands where it will, and the rest follows on from it exactly.
    const std::vector<std::byte> disc = binBytes(cue, 0, sectors(0, 4));
    const std::vector<std::byte> start(heard.begin(), heard.begin() + kBytesPerSector);
    // The first sector played fixes the offset for the whole run. One sector of noise is enough to
    // find it, and the range is the jitter that was set.
    const auto offset = landing(disc, start, 10 * 588, 588);
    ASSERT_TRUE(offset);
    const auto from = disc.begin() + (10 * 588 + *offset) * static_cast<std::ptrdiff_t>(kFrameBytes);
    std::size_t exact = 0;
    for (std::size_t i = 0; i < heard.size() && from + static_cast<std::ptrdiff_t>(i) < disc.end(); ++i)
        exact += heard[i] == from[static_cast<std::ptrdiff_t>(i)];
    // Playing from sector 10 with a slip of at most one sector ends by sector 291, before the end
    // of the disc. The limit keeps the comparison inside `disc` should the numbers be changed.
    const std::size_t reachable = std::min<std::size_t>(heard.size(), static_cast<std::size_t>(disc.end() - from));
    EXPECT_EQ(exact, reachable) << "every sample where the disc has it";

}

// Every sector told to a tap, and whether it was told as certain.
class KeptTap : public SectorTap {
public:
    struct Told {
        std::int32_t lsn;
        std::vector<std::byte> sectors;
        bool uncertain;
    };
    void heard(std::int32_t lsn, std::span<const std::byte> sectors, bool uncertain) override
    {
        const std::lock_guard lock(m_mutex);
        m_told.push_back({lsn, {sectors.begin(), sectors.end()}, uncertain});
    }
    void silenced(std::int32_t, std::int32_t) override {}
    std::vector<Told> told() const
    {
        const std::lock_guard lock(m_mutex);
        return m_told;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Told> m_told;
};

// A play with the drive's read offset corrected, on a drive that places its reads and on one
// whose reads slip. Placed, it is the disc's own samples, told as certain. Slipping, it is
// the disc's samples without a gap at one shift within the slip, the first read's landing,
// which the offset correction moves not at all; no sector at that shift may reach the checks
// as certain, or they would say the track differs rather than that they cannot verify it.
TEST_F(FakeCdromFaults, AnOffsetCorrectedPlayIsPlacedAsFarAsTheDrivePlacesItAndToldSo)
{
    const fs::path cue = writeDisc("noise", noiseDisc());
    constexpr std::int32_t kFirst = 10, kEnd = 290;
    const std::vector<std::byte> disc = binBytes(cue, 0, sectors(0, 4));
    ASSERT_TRUE(openDrive(audioSheetFor(cue)));
    const struct {
        int offset, jitter;
    } rows[] = {{0, 0}, {6, 0}, {0, 8}, {6, 8}};
    for (const auto &row : rows) {
        SCOPED_TRACE(::testing::Message() << "offset " << row.offset << ", jitter " << row.jitter);
        auto drive = CdioDrive::open(QString::fromStdString(kDevice));
        ASSERT_TRUE(drive);
        m_control->readOffset(kDevice, row.offset);
        m_control->jitter(kDevice, row.jitter);
        auto tap = std::make_shared<KeptTap>();
        EngineTuning tuning;
        tuning.readOffsetSamples = row.offset;
        tuning.tap = tap;
        std::vector<std::byte> heard;
        {
            SectorReader reader;
            auto engine = std::make_shared<PlaybackEngine>(std::shared_ptr<CdDrive>(std::move(drive)),
                                                           std::vector<PlaySegment>{{kFirst, kEnd}}, tuning);
            reader.read(engine);
            std::vector<std::byte> buffer(8192);
            while (!engine->exhausted()) {
                const std::size_t got = engine->pull(buffer);
                heard.insert(heard.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
            }
        }
        ASSERT_EQ(heard.size(), std::size_t(kEnd - kFirst) * kBytesPerSector);
        const std::vector<std::byte> start(heard.begin(), heard.begin() + kBytesPerSector);
        const auto shift = landing(disc, start, std::int64_t{kFirst} * 588, 20);
        ASSERT_TRUE(shift);
        EXPECT_LE(std::abs(*shift), row.jitter);
        const auto from = disc.begin() + (std::ptrdiff_t{kFirst} * 588 + *shift) * static_cast<std::ptrdiff_t>(kFrameBytes);
        EXPECT_TRUE(std::equal(heard.begin(), heard.end(), from)) << "not whole at shift " << *shift;

        std::int32_t certain = 0, certainWrong = 0;
        for (const KeptTap::Told &told : tap->told()) {
            if (told.uncertain)
                continue;
            const auto count = static_cast<std::int32_t>(told.sectors.size() / kBytesPerSector);
            certain += count;
            const auto own = disc.begin() + std::ptrdiff_t{told.lsn} * kBytesPerSector;
            for (std::int32_t n = 0; n < count; ++n) {
                const auto at = told.sectors.begin() + std::ptrdiff_t{n} * kBytesPerSector;
                certainWrong += !std::equal(at, at + kBytesPerSector, own + std::ptrdiff_t{n} * kBytesPerSector);
            }
        }
        EXPECT_EQ(certainWrong, 0) << "of " << certain << " sectors told as certain, at shift " << *shift;
        if (row.jitter == 0) {
            EXPECT_EQ(certain, kEnd - kFirst);
        }
    }
}

TEST_F(FakeCdromFaults, DamageIsConcealedWithC2PointersAndPlayedAsReadWithout)
{
    const fs::path cue = writeDisc("tones", {{{sectors(0, 4)}}});
    const std::vector<std::byte> clean = binBytes(cue, 20, 200);
    // Cuts out the damaged sectors 100 to 199. The play starts at sector 20, so they lie 80 to 180
    // sectors into the sound.
    const auto inDamage = [](const std::vector<std::byte> &pcm) {
        return std::vector<std::byte>(pcm.begin() + 80 * kBytesPerSector, pcm.begin() + 180 * kBytesPerSector);
    };
    auto drive = openDrive(cue);
    ASSERT_TRUE(drive);
    m_control->damage(kDevice, 100, 100, 10);

    const std::vector<std::byte> concealed = played(std::move(drive), 20, 220);
    ASSERT_EQ(concealed.size(), clean.size());
    EXPECT_TRUE(std::equal(concealed.begin(), concealed.begin() + 80 * kBytesPerSector, clean.begin())) << "undamaged as read";
    const double withC2 = snrDb(inDamage(concealed), inDamage(clean));
    // At 40 dB the error's power is at most a ten-thousandth of the signal's. Concealed samples
    // are estimates, so closeness is asked for here and not equality.
    EXPECT_GE(withC2, 40.0);

    m_control->reportC2(kDevice, false);
    auto plainDrive = CdioDrive::open(QString::fromStdString(kDevice));
    ASSERT_TRUE(plainDrive);
    // The reference for the second half is the damaged read itself. It can be compared exactly
    // because the damage spoils the same samples at every read.
    const auto asRead = readSectors(*plainDrive, 20, 200);
    ASSERT_TRUE(asRead);
    const std::vector<std::byte> played_ = played(std::move(plainDrive), 20, 220);
    EXPECT_EQ(played_, *asRead) << "nothing guessed without C2 pointers";
    EXPECT_LT(snrDb(inDamage(played_), inDamage(clean)), withC2 - 10);
}

TEST_F(FakeCdromFaults, OnlyThePreEmphasisedTrackIsHeardThroughDeEmphasis)
{
    DiscImageLayout shape{{{sectors(0, 1)}, {sectors(0, 2)}, {sectors(0, 1)}}};
    shape.tracks[1].preEmphasis = true;
    const fs::path cue = writeDisc("flagged", shape);
    auto drive = openDrive(cue);
    ASSERT_TRUE(drive);
    const std::vector<std::byte> heard = played(std::move(drive), 0, static_cast<std::int32_t>(sectors(0, 4)));
    std::vector<std::byte> expected = binBytes(cue, 0, sectors(0, 4));
    ASSERT_EQ(heard.size(), expected.size());
    const std::size_t flaggedFrom = static_cast<std::size_t>(sectors(0, 1)) * kBytesPerSector;
    const std::size_t flaggedTo = static_cast<std::size_t>(sectors(0, 3)) * kBytesPerSector;
    EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(flaggedFrom), expected.begin()));
    EXPECT_TRUE(std::equal(heard.begin() + static_cast<std::ptrdiff_t>(flaggedTo), heard.end(),
                           expected.begin() + static_cast<std::ptrdiff_t>(flaggedTo)));
    DeEmphasisFilter filter;
    filter.process(std::span(expected).subspan(flaggedFrom, flaggedTo - flaggedFrom));
    EXPECT_EQ(heard, expected);
}

// Pre-emphasis on images: a cue sheet's FLAGS PRE and a toc file's PRE_EMPHASIS reach the
// table of contents, and only for the track that has them.
TEST(ImagePreEmphasis, CueAndTocFlagsReachTheTable)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    DiscImageLayout shape{{{sectors(0, 1)}, {sectors(0, 1)}}};
    shape.tracks[0].preEmphasis = true;
    const fs::path cue = folder / "flagged.cue";
    ASSERT_TRUE(writeDiscImage(cue, shape));

    const fs::path toc = folder / "flagged.toc";
    {
        std::ofstream out(toc);
        out << "CD_DA\n\nTRACK AUDIO\nNO COPY\nTWO_CHANNEL_AUDIO\nFILE \"flagged.bin\" 0 00:01:00\n\n"
            << "TRACK AUDIO\nPRE_EMPHASIS\nFILE \"flagged.bin\" 00:01:00 00:01:00\n";
    }
    struct Case {
        fs::path image;
        std::vector<bool> flags;
    };
    for (const Case &c : {Case{cue, {true, false}}, Case{toc, {false, true}}}) {
        SCOPED_TRACE(c.image.string());
        const auto drive = CdioDrive::open(QString::fromStdString(c.image.string()));
        ASSERT_TRUE(drive);
        const auto table = drive->readToc();
        ASSERT_TRUE(table);
        ASSERT_EQ(table->tracks.size(), 2u);
        EXPECT_EQ(table->tracks[0].preEmphasis, c.flags[0]);
        EXPECT_EQ(table->tracks[1].preEmphasis, c.flags[1]);
    }

    const auto sheet = CueSheet::parse("FLAGS PRE\nFILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    FLAGS DCP PRE\n    INDEX 01 00:00:00\n"
                                       "  TRACK 02 AUDIO\n    FLAGS DCP\n    INDEX 01 00:01:00\n",
                                       folder);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->tracks[0].preEmphasis);
    EXPECT_FALSE(sheet->tracks[1].preEmphasis);
}

}  // namespace
}  // namespace rondalin
