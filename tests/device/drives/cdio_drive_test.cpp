// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QProcess>
#include <QTemporaryDir>

#include "device/drives/cdio_drive.h"
#include "device/drives/drive_catalog.h"
#include "disc_image_writer.h"
#include "drive_reads.h"
#include "environment_guard.h"

using namespace rondalin;
using rondalin::testing::readSectors;
using rondalin::testing::sectors;
using rondalin::testing::EnvironmentGuard;
namespace fs = std::filesystem;

namespace {

// A stereo frame is two 16-bit samples, four bytes. A CD audio sector of 2352 bytes so holds 588
// frames.
constexpr int kFramesPerSector = kBytesPerSector / 4;

QString designationOf(const fs::path &path)
{
    return QString::fromStdString(path.string());
}

class ImageDir {
public:
    fs::path path(const std::string &name) const { return fs::path(m_dir.path().toStdString()) / name; }

    fs::path write(const std::string &name, const DiscImageLayout &disc) const
    {
        const fs::path cue = path(name + ".cue");
        EXPECT_TRUE(writeDiscImage(cue, disc)) << cue;
        return cue;
    }

private:
    QTemporaryDir m_dir;
};

// The length is passed on explicitly, so zero bytes in the content are written like any others. A
// file already there is replaced.
void writeFile(const fs::path &path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The byte at `at` is the low one, and only the next byte is shifted: 34 12 in hex gives 0x1234,
// and ff ff gives -1. The caller must see to it that both bytes exist.
std::int16_t littleEndianAt(const std::vector<std::byte> &bytes, std::size_t at)
{
    return static_cast<std::int16_t>(std::to_integer<std::uint16_t>(bytes[at])
                                     | std::to_integer<std::uint16_t>(bytes[at + 1]) << 8);
}

// Both channels of `frames` stereo frames from `fromFrame` on carry the tone of `track`,
// starting with its sample `firstSample`.
::testing::AssertionResult carriesTone(const std::vector<std::byte> &pcm, std::size_t fromFrame,
                                       std::size_t frames, int track, std::int64_t firstSample)
{
    // The size of `pcm` is not checked here: it must hold at least fromFrame + frames frames of
    // four bytes each. The first frame that differs ends the check and is named in the message.
    for (std::size_t i = 0; i < frames; ++i) {
        const std::int16_t expected = toneSample(track, firstSample + static_cast<std::int64_t>(i));
        const std::size_t at = (fromFrame + i) * 4;
        const std::int16_t left = littleEndianAt(pcm, at);
        const std::int16_t right = littleEndianAt(pcm, at + 2);
        if (left != expected || right != expected)
            return ::testing::AssertionFailure() << "frame " << fromFrame + i << ": " << left << "/" << right
                                                 << " instead of " << expected << " (track " << track << ")";
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::int64_t> trackLengths(const TableOfContents &toc)
{
    std::vector<std::int64_t> lengths;
    for (std::size_t i = 0; i < toc.tracks.size(); ++i) {
        // A track ends where the next one starts, and the last one at the lead-out. Starts of 0,
        // 85 and 235 with a lead-out at 240 give 85, 150 and 5.
        const std::int32_t end = i + 1 < toc.tracks.size() ? toc.tracks[i + 1].startLsn : toc.leadOutLsn;
        lengths.push_back(end - toc.tracks[i].startLsn);
    }
    return lengths;
}

DiscImageLayout audioTracks(std::initializer_list<std::int64_t> lengths)
{
    DiscImageLayout disc;
    for (const std::int64_t length : lengths)
        disc.tracks.push_back({length, false});
    return disc;
}

}  // namespace

TEST(CdioDriveImage, TableOfContentsHasEveryTrackExactToTheFrame)
{
    struct Track {
        std::int64_t sectors;
        bool data;
    };
    const Track kTracks[] = {
        {sectors(3, 7, 74), false},  // the last frame before 3:08
        {sectors(0, 0, 1), false},   // a single frame
        {sectors(0, 2, 0), true},
        {sectors(0, 1, 30), false},
    };
    ImageDir dir;
    DiscImageLayout disc;
    for (const Track &track : kTracks)
        disc.tracks.push_back({track.sectors, track.data});
    const auto drive = CdioDrive::open(designationOf(dir.write("lengths", disc)));
    ASSERT_TRUE(drive);
    const auto toc = drive->readToc();
    ASSERT_TRUE(toc);

    ASSERT_EQ(toc->tracks.size(), std::size(kTracks));
    EXPECT_EQ(toc->tracks.front().startLsn, 0);
    EXPECT_EQ(trackLengths(*toc), (std::vector<std::int64_t>{14099, 1, 150, 105}));
    for (std::size_t i = 0; i < toc->tracks.size(); ++i) {
        EXPECT_EQ(toc->tracks[i].number, static_cast<int>(i + 1));
        EXPECT_EQ(toc->tracks[i].isAudio, !kTracks[i].data) << "track " << i + 1;
    }
}

TEST(CdioDriveImage, EachTrackPlaysItsOwnToneFromItsFirstSample)
{
    ImageDir dir;
    const std::int64_t track2 = sectors(0, 2, 33);
    const DiscImageLayout disc = audioTracks({sectors(0, 1, 7), track2, sectors(0, 3), sectors(0, 1)});
    const auto drive = CdioDrive::open(designationOf(dir.write("tones", disc)));
    ASSERT_TRUE(drive);
    const auto toc = drive->readToc();
    ASSERT_TRUE(toc);
    const std::int32_t start3 = toc->tracks[2].startLsn;

    const auto opening = readSectors(*drive, start3, 10);
    ASSERT_TRUE(opening);
    EXPECT_TRUE(carriesTone(*opening, 0, 10 * kFramesPerSector, 3, 0));

    // One read across the boundary: the end of track 2, then track 3 from its start.
    const auto across = readSectors(*drive, start3 - 2, 4);
    ASSERT_TRUE(across);
    EXPECT_TRUE(carriesTone(*across, 0, 2 * kFramesPerSector, 2, (track2 - 2) * kFramesPerSector));
    EXPECT_TRUE(carriesTone(*across, 2 * kFramesPerSector, 2 * kFramesPerSector, 3, 0));
}

TEST(CdioDriveImage, BigEndianImageReadsBackTheSameLittleEndianSamples)
{
    ImageDir dir;
    DiscImageLayout disc = audioTracks({sectors(0, 1, 10), sectors(0, 0, 40)});
    const fs::path plainCue = dir.write("plain", disc);
    disc.bigEndian = true;
    const fs::path swappedCue = dir.write("swapped", disc);

    // The stored bytes really are swapped: the second sample of track 1, high byte first.
    const std::string stored = readFile(binPathFor(swappedCue));
    ASSERT_GE(stored.size(), 8u);
    const auto bigEndianSample = static_cast<std::int16_t>(static_cast<unsigned char>(stored[4]) << 8
                                                           | static_cast<unsigned char>(stored[5]));
    EXPECT_EQ(bigEndianSample, toneSample(1, 1));
    EXPECT_NE(toneSample(1, 1) & 0xFF, toneSample(1, 1) >> 8 & 0xFF);

    const auto plain = CdioDrive::open(designationOf(plainCue));
    const auto swapped = CdioDrive::open(designationOf(swappedCue));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(swapped);
    const auto toc = swapped->readToc();
    ASSERT_TRUE(toc);
    EXPECT_EQ(trackLengths(*toc), trackLengths(*plain->readToc()));

    const auto plainPcm = readSectors(*plain, 0, toc->leadOutLsn);
    const auto swappedPcm = readSectors(*swapped, 0, toc->leadOutLsn);
    ASSERT_TRUE(plainPcm);
    ASSERT_TRUE(swappedPcm);
    EXPECT_TRUE(*plainPcm == *swappedPcm);
    EXPECT_TRUE(carriesTone(*swappedPcm, 0, sectors(0, 1, 10) * kFramesPerSector, 1, 0));
    EXPECT_TRUE(carriesTone(*swappedPcm, sectors(0, 1, 10) * kFramesPerSector, 40 * kFramesPerSector, 2, 0));
}

TEST(CdioDriveImage, OpeningTheBinUsesItsCueSheetAndByteOrder)
{
    ImageDir dir;
    DiscImageLayout disc = audioTracks({sectors(0, 0, 20), sectors(0, 0, 30)});
    disc.bigEndian = true;
    const fs::path cue = dir.write("bybin", disc);
    const auto drive = CdioDrive::open(designationOf(binPathFor(cue)));
    ASSERT_TRUE(drive);
    const auto toc = drive->readToc();
    ASSERT_TRUE(toc);
    EXPECT_EQ(trackLengths(*toc), (std::vector<std::int64_t>{20, 30}));
    const auto pcm = readSectors(*drive, toc->tracks[1].startLsn, 2);
    ASSERT_TRUE(pcm);
    EXPECT_TRUE(carriesTone(*pcm, 0, 2 * kFramesPerSector, 2, 0));
}

TEST(CdioDriveImage, CdrdaoTocOpensThroughTheSameDrive)
{
    ImageDir dir;
    const fs::path cue = dir.write("cdrdao", audioTracks({sectors(0, 2, 5), sectors(0, 1)}));
    const fs::path toc = dir.path("cdrdao.toc");
    // libcdio looks for a toc's files from the working folder, not the toc's, so the path is absolute.
    const std::string bin = binPathFor(cue).string();
    // Both tracks lie in one data file. Each line gives a start and a length: the first track
    // takes 2 s and 5 sectors, 155 in all, and the second starts there and takes 75.
    writeFile(toc, "CD_DA\n"
                   "TRACK AUDIO\nFILE \"" + bin + "\" 0 00:02:05\n"
                   "TRACK AUDIO\nFILE \"" + bin + "\" 00:02:05 00:01:00\n");
    const auto drive = CdioDrive::open(designationOf(toc));
    ASSERT_TRUE(drive);
    const auto contents = drive->readToc();
    ASSERT_TRUE(contents);
    EXPECT_EQ(trackLengths(*contents), (std::vector<std::int64_t>{155, 75}));
    EXPECT_EQ(drive->poll().state, DriveState::DiscPresent);
}

TEST(CdioDriveImage, ReadsStayWithinTheDisc)
{
    ImageDir dir;
    const DiscImageLayout disc = audioTracks({sectors(0, 0, 50), sectors(0, 0, 25)});
    const auto drive = CdioDrive::open(designationOf(dir.write("bounds", disc)));
    ASSERT_TRUE(drive);
    const std::int32_t leadOut = drive->readToc()->leadOutLsn;
    ASSERT_EQ(leadOut, 75);

    struct Case {
        const char *name;
        std::int32_t lsn;
        int count;
        bool readable;
    };
    const Case kCases[] = {
        {"first sector", 0, 1, true},
        {"last sector", leadOut - 1, 1, true},
        {"whole disc", 0, leadOut, true},
        {"the lead-out itself", leadOut, 1, false},
        {"running into the lead-out", leadOut - 1, 2, false},
        {"far beyond", INT32_MAX - 1, 1, false},
        {"before the disc", -1, 1, false},
        {"no sectors", 0, 0, false},
        {"negative count", 0, -3, false},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::byte> pcm(static_cast<std::size_t>(std::max(c.count, 1)) * kBytesPerSector);
        EXPECT_EQ(drive->readAudio(c.lsn, c.count, pcm), c.readable);
    }

    std::vector<std::byte> tooSmall(2 * kBytesPerSector - 1);
    EXPECT_FALSE(drive->readAudio(0, 2, tooSmall));
}

TEST(CdioDriveImage, ImageIsAlwaysPresentAndNeverChanges)
{
    ImageDir dir;
    const auto drive = CdioDrive::open(designationOf(dir.write("steady", audioTracks({sectors(0, 1)}))));
    ASSERT_TRUE(drive);
    const auto before = drive->readToc();
    ASSERT_TRUE(before);

    // Two looks, because the first one after opening must not report a new disc either.
    for (int i = 0; i < 2; ++i) {
        const DriveStatus status = drive->poll();
        EXPECT_EQ(status.state, DriveState::DiscPresent);
        EXPECT_FALSE(status.discChanged);
    }
    // An image has no tray, so both calls report failure, and the looks after them must still find
    // the same disc. Setting a speed returns nothing and must leave the disc alone as well.
    EXPECT_FALSE(drive->eject());
    EXPECT_FALSE(drive->closeTray());
    drive->setReadSpeed(4);

    const DriveStatus after = drive->poll();
    EXPECT_EQ(after.state, DriveState::DiscPresent);
    EXPECT_FALSE(after.discChanged);
    ASSERT_TRUE(drive->readToc());
    EXPECT_EQ(trackLengths(*drive->readToc()), trackLengths(*before));
}

// An image's bin cut, grown or removed under the player is a disc taken out, found by a look
// at the bin's size and links; the image is read afresh then, and again once its files change.
TEST(CdioDriveImage, ABinCutOrRemovedUnderThePlayerIsADiscTakenOut)
{
    ImageDir dir;
    const fs::path cue = dir.write("shrinking", audioTracks({150, 75}));
    const fs::path bin = binPathFor(cue);
    const auto drive = CdioDrive::open(designationOf(cue));
    ASSERT_TRUE(drive);
    EXPECT_EQ(drive->poll().state, DriveState::DiscPresent);

    // Cut inside the second track's start: the sheet no longer fits it.
    fs::resize_file(bin, 100 * std::uintmax_t{kBytesPerSector});
    // The sheet puts the second track at sector 150, past the 100 sectors left. The look is what
    // finds this out, and the table of contents and the audio are refused after it.
    DriveStatus status = drive->poll();
    EXPECT_EQ(status.state, DriveState::NoDisc);
    EXPECT_FALSE(drive->readToc());
    std::vector<std::byte> pcm(kBytesPerSector);
    EXPECT_FALSE(drive->readAudio(0, 1, pcm));
    // The second look at the same cut file still finds no disc, and reports no change.
    status = drive->poll();
    EXPECT_EQ(status.state, DriveState::NoDisc);
    EXPECT_FALSE(status.discChanged);

    // Written again, with three tracks: a new disc, read at the next look.
    ASSERT_TRUE(writeDiscImage(cue, audioTracks({75, 75, 75})));
    status = drive->poll();
    EXPECT_EQ(status.state, DriveState::DiscPresent);
    // The change is told once, by the look that finds the new disc. The look after the reads below
    // must not report it again.
    EXPECT_TRUE(status.discChanged);
    ASSERT_TRUE(drive->readToc());
    EXPECT_EQ(drive->readToc()->tracks.size(), 3u);
    // Three tracks of 75 sectors make 225, so 224 is the last sector of the new disc. The old disc
    // also had 225, which is why the number of tracks is checked too.
    EXPECT_TRUE(drive->readAudio(224, 1, pcm));
    EXPECT_FALSE(drive->poll().discChanged);

    // Emptied in place, then removed.
    fs::resize_file(bin, 0);
    EXPECT_EQ(drive->poll().state, DriveState::NoDisc);
    ASSERT_TRUE(writeDiscImage(cue, audioTracks({75, 75, 75})));
    EXPECT_EQ(drive->poll().state, DriveState::DiscPresent);
    fs::remove(bin);
    EXPECT_EQ(drive->poll().state, DriveState::NoDisc);
    // A second look at a missing file gives the same answer as the first.
    EXPECT_EQ(drive->poll().state, DriveState::NoDisc);
}

TEST(CdioDriveImage, BrokenImagesOpenAsNoDisc)
{
    ImageDir dir;
    const fs::path good = dir.write("good", audioTracks({sectors(0, 1), sectors(0, 1), sectors(0, 1)}));
    const std::string goodText = readFile(good);
    // Cuts the good sheet `extra` characters after the start of the given occurrence of `marker`.
    // With "TRACK 02" and 11, the eight characters of the marker and three more are kept, which
    // ends the text inside the word after the number.
    const auto textUpTo = [&](std::string_view marker, std::size_t occurrence, std::size_t extra) {
        std::size_t at = goodText.find(marker);
        for (std::size_t i = 1; i < occurrence && at != std::string::npos; ++i)
            at = goodText.find(marker, at + 1);
        EXPECT_NE(at, std::string::npos) << marker;
        return goodText.substr(0, at + extra);
    };
    // A sheet named `name` with `text`, naming and lying next to its own copy of the good bin.
    const auto sheet = [&](const std::string &name, std::string text) {
        // Only the four letters before ".bin" are replaced, and the search goes on from the same
        // place. A name must therefore not end in "good" itself, as it would be found again
        // without end. A text cut inside the file name has no full match and stays as it is.
        for (std::size_t at = text.find("good.bin"); at != std::string::npos; at = text.find("good.bin", at))
            text.replace(at, 4, name);
        const fs::path cue = dir.path(name + ".cue");
        writeFile(cue, text);
        // The copy throws if the target exists, so every case needs a name of its own.
        fs::copy_file(binPathFor(good), binPathFor(cue));
        return cue;
    };

    struct Case {
        const char *name;
        std::function<fs::path()> make;
    };
    // The images are made by functions run in the loop below, so a failure while making one is
    // reported under the name of its case. The noise is given with its length because it begins
    // with a zero byte, which would otherwise end the string at once.
    const Case kCases[] = {
        {"garbage text", [&] { return sheet("garbage", "this is not\n\ta cue sheet\n"); }},
        {"binary noise",
         [&] { return sheet("noise", std::string("\x00\xff\x13TRACK\x00\x01 01 AUDIO\xfe", 18)); }},
        {"empty sheet", [&] { return sheet("empty", ""); }},
        {"cut inside an INDEX line", [&] { return sheet("cutindex", textUpTo("INDEX", 2, 14)); }},
        {"cut inside a TRACK line", [&] { return sheet("cuttrack", textUpTo("TRACK 02", 1, 11)); }},
        {"cut after a TRACK line", [&] { return sheet("cutline", textUpTo("TRACK 03 AUDIO\n", 1, 15)); }},
        {"cut inside the FILE name", [&] { return sheet("cutfile", textUpTo("good.bin", 1, 3)); }},
        {"tracks out of order",
         [&] {
             // The second track starts at one second, before the first one at two.
             return sheet("order", "FILE \"order.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:02:00\n"
                                   "  TRACK 02 AUDIO\n    INDEX 01 00:01:00\n");
         }},
        {"a TRACK before any FILE",
         [&] {
             return sheet("nofile", "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\nFILE \"nofile.bin\" BINARY\n");
         }},
        {"missing sheet", [&] { return dir.path("absent.cue"); }},
        {"sheet names a bin that is not there",
         [&] {
             // A copy of the bin does lie beside this sheet as elsewhere.bin, but the sheet names
             // another file, which must not be replaced by the one that happens to be there.
             return sheet("elsewhere",
                          "FILE \"elsewhere-data.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
         }},
        {"no bin beside the sheet",
         [&] {
             // Written by hand, because the helper above would put a bin beside the sheet.
             const fs::path cue = dir.path("binless.cue");
             writeFile(cue, "FILE \"binless.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
             return cue;
         }},
        {"bin shorter than the sheet says",
         [&] {
             const fs::path cue = sheet("short", "FILE \"short.bin\" BINARY\n"
                                                 "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                                 "  TRACK 02 AUDIO\n    INDEX 01 00:01:00\n"
                                                 "  TRACK 03 AUDIO\n    INDEX 01 00:02:00\n");
             // The tracks start at sectors 0, 75 and 150, so with 100 sectors left the third one
             // begins past the end of the data.
             fs::resize_file(binPathFor(cue), std::uintmax_t{100} * kBytesPerSector);
             return cue;
         }},
        {"empty bin",
         [&] {
             const fs::path cue =
                 sheet("nodata", "FILE \"nodata.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
             fs::resize_file(binPathFor(cue), 0);
             return cue;
         }},
        {"a folder named like a sheet",
         [&] {
             fs::create_directory(dir.path("folder.cue"));
             return dir.path("folder.cue");
         }},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const auto drive = CdioDrive::open(designationOf(c.make()));
        // Both outcomes count as no disc: no drive at all, or a drive without a table of contents.
        EXPECT_TRUE(!drive || !drive->readToc());
    }
}

TEST(CdioDriveImage, BinCutInsideTheLastTrackEndsTheDiscWhereTheDataEnds)
{
    ImageDir dir;
    const fs::path cue = dir.write("cut", audioTracks({sectors(0, 1), sectors(0, 1)}));
    // The last 1000 bytes are missing from the 150th sector. A sector that is not whole does not
    // count, so 149 remain and the second track has 74 instead of 75.
    fs::resize_file(binPathFor(cue), std::uintmax_t{150} * kBytesPerSector - 1000);
    const auto drive = CdioDrive::open(designationOf(cue));
    ASSERT_TRUE(drive);
    const auto toc = drive->readToc();
    ASSERT_TRUE(toc);
    EXPECT_EQ(trackLengths(*toc), (std::vector<std::int64_t>{75, 74}));

    // The last whole sector. The second track starts at 75, so this is its sector 73, and the tone
    // must go on from there.
    const auto last = readSectors(*drive, 148, 1);
    ASSERT_TRUE(last);
    EXPECT_TRUE(carriesTone(*last, 0, kFramesPerSector, 2, 73 * kFramesPerSector));
    EXPECT_FALSE(readSectors(*drive, 149, 1));
}

TEST(CdioDriveImage, ConcurrentCallersEachGetWhatTheyAskedFor)
{
    ImageDir dir;
    const auto drive = CdioDrive::open(designationOf(dir.write("shared", audioTracks({75, 75, 75, 75}))));
    ASSERT_TRUE(drive);
    // The threads count their failures here and the result is checked once they have all been
    // joined.
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int track = 1; track <= 4; ++track) {
        // The track number is captured by value, since the loop changes it while the thread runs.
        // The drive is one object shared by all five threads.
        threads.emplace_back([&, track] {
            for (int round = 0; round < 40; ++round) {
                // An offset below 70 keeps the five sectors within the 75 of the track. Track 3 at
                // offset 10 reads sectors 160 to 164 and expects its tone from sample 10 * 588 on,
                // so data meant for another thread shows up as a wrong tone or position.
                const int offset = round % 70;
                const auto pcm = readSectors(*drive, (track - 1) * 75 + offset, 5);
                const std::int64_t firstSample = std::int64_t{offset} * kFramesPerSector;
                if (!pcm || !carriesTone(*pcm, 0, 5 * kFramesPerSector, track, firstSample))
                    ++failures;
            }
        });
    }
    // One more thread looks at the drive and reads its table of contents during the reads, and
    // must find the disc there with its four tracks each time.
    threads.emplace_back([&] {
        for (int round = 0; round < 40; ++round) {
            const auto toc = drive->readToc();
            if (drive->poll().state != DriveState::DiscPresent || !toc || toc->tracks.size() != 4)
                ++failures;
        }
    });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(CdioDrive, NothingToOpenGivesNull)
{
    const char *kDesignations[] = {"",
                                   "/nonexistent/dev/sr9",
                                   "/nonexistent/disc.cue",
                                   "/nonexistent/disc.bin",
                                   "/nonexistent/disc.toc",
                                   "/nonexistent/disc.nrg"};
    for (const char *designation : kDesignations)
        EXPECT_FALSE(CdioDrive::open(QString::fromUtf8(designation))) << designation;
}

TEST(CdioDrive, DeviceWithoutADiscIsAnEmptyDrive)
{
    // A loop device stands in for a drive with nothing in it: it is a block device, as every
    // drive is, libcdio's Linux driver opens it, and every query about a disc fails.
    std::unique_ptr<CdDrive> drive;
    // The first of loop0 to loop7 that opens is used. Which of them exist and may be opened
    // depends on the machine, so having none skips the test.
    for (int i = 0; i < 8 && !drive; ++i)
        drive = CdioDrive::open(QStringLiteral("/dev/loop%1").arg(i));
    if (!drive)
        GTEST_SKIP() << "no loop device that libcdio opens here";
    EXPECT_EQ(drive->poll().state, DriveState::NoDisc);
    EXPECT_FALSE(drive->readToc());
    std::vector<std::byte> pcm(kBytesPerSector);
    EXPECT_FALSE(drive->readAudio(0, 1, pcm));
    // Neither a speed nor a refused eject may change what the drive reports afterwards.
    drive->setReadSpeed(8);
    EXPECT_FALSE(drive->eject());
    EXPECT_EQ(drive->poll().state, DriveState::NoDisc);
}

TEST(DriveCatalog, DrivesVariableReplacesTheSystemDrives)
{
    EnvironmentGuard guard("RONDALIN_DRIVES");
    struct Case {
        const char *value;
        QStringList expected;
    };
    // The value is split at colons, empty parts are dropped and the order is kept, not sorted.
    // Separators alone give an empty list.
    const Case kCases[] = {
        {"/tmp/a.cue", {"/tmp/a.cue"}},
        {"b.cue:/dev/sr1:a.toc", {"b.cue", "/dev/sr1", "a.toc"}},
        {"::a.cue:::b.nrg:", {"a.cue", "b.nrg"}},
        {":::", {}},
    };
    for (const Case &c : kCases) {
        qputenv("RONDALIN_DRIVES", c.value);
        EXPECT_EQ(listDriveDesignations(), c.expected) << c.value;
    }

    qunsetenv("RONDALIN_DRIVES");
    // The system's own drives differ from machine to machine, so the list is compared with one
    // taken with the variable unset, not with fixed names.
    const QStringList system = listDriveDesignations();
    qputenv("RONDALIN_DRIVES", "");
    EXPECT_EQ(listDriveDesignations(), system);
}

TEST(DriveCatalog, OpenerOpensWithCdioDrive)
{
    ImageDir dir;
    const fs::path cue = dir.write("opener", audioTracks({sectors(0, 1)}));
    const DriveOpener opener = cdioDriveOpener();
    const auto drive = opener(designationOf(cue));
    ASSERT_TRUE(drive);
    EXPECT_TRUE(drive->readToc());
    EXPECT_FALSE(opener(designationOf(dir.path("missing.cue"))));
}

namespace {

// The exit code stays at -1 unless the tool ran to a normal end, so a tool that crashed or did not
// start cannot pass for a success.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(RONDALIN_MAKE_DISC_IMAGE), arguments);
    ToolRun run;
    // A tool that does not start, takes too long or crashes leaves here with empty output. The
    // test of bad input accepts any code but 0, so there it is the missing usage text that gives
    // such a run away.
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace

TEST(MakeDiscImage, WritesTheTracksItIsGiven)
{
    struct Case {
        const char *name;
        QStringList arguments;
        std::vector<std::int64_t> lengths;
        std::vector<bool> audio;
    };
    // Lengths are minutes and seconds with sectors as an optional third part, and a "data:" in
    // front makes a data track. So 0:01:10 is 75 + 10 = 85 sectors, 0:02 is 150, 0:01:01 is 76 and
    // 1:00 is 60 * 75 = 4500.
    const Case kCases[] = {
        {"lengths", {"0:01:10", "data:0:02", "0:00:05"}, {85, 150, 5}, {true, false, true}},
        {"equal tracks", {"--tracks", "3", "--length", "0:01:01"}, {76, 76, 76}, {true, true, true}},
        {"big-endian", {"--big-endian", "1:00"}, {4500}, {true}},
    };
    ImageDir dir;
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path cue = dir.path(std::string(c.name) + ".cue");
        const ToolRun run = runTool(QStringList{designationOf(cue)} + c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.isEmpty());

        const auto drive = CdioDrive::open(designationOf(cue));
        ASSERT_TRUE(drive);
        const auto toc = drive->readToc();
        ASSERT_TRUE(toc);
        EXPECT_EQ(trackLengths(*toc), c.lengths);
        std::vector<bool> audio;
        for (const TocEntry &track : toc->tracks)
            audio.push_back(track.isAudio);
        EXPECT_EQ(audio, c.audio);
        const auto pcm = readSectors(*drive, 0, 1);
        ASSERT_TRUE(pcm);
        // A data track carries no tone to compare, so the samples are checked only where the first
        // track is audio.
        if (c.audio.front()) {
            EXPECT_TRUE(carriesTone(*pcm, 0, kFramesPerSector, 1, 0));
        }
    }
    // The sheet is still there from the case named "big-endian", as the folder outlives the loop.
    // The word is the cue sheet's file type for big-endian samples.
    EXPECT_NE(readFile(dir.path("big-endian.cue")).find("MOTOROLA"), std::string::npos);
}

TEST(MakeDiscImage, BadInputPrintsUsageAndWritesNothing)
{
    // Seconds must stay below 60 and sectors below 75, and a length of zero is refused. The two
    // options need each other and do not go together with single lengths. OUT is replaced by a
    // real path below.
    const QStringList kCases[] = {
        {},
        {"OUT"},
        {"x.txt", "0:01"},
        {"OUT", "1:60"},
        {"OUT", "0:00:75"},
        {"OUT", "0:00"},
        {"OUT", "abc"},
        {"OUT", "data:"},
        {"OUT", "--tracks", "2"},
        {"OUT", "--length", "0:01"},
        {"OUT", "--tracks", "0", "--length", "0:01"},
        {"OUT", "--tracks", "2", "--length", "0:01", "0:02"},
        {"OUT", "--loud", "0:01"},
    };
    ImageDir dir;
    const QString out = designationOf(dir.path("bad.cue"));
    // Each list is copied, since its first entry is overwritten. The first case has no entries, so
    // it must be tested for emptiness before its front is read.
    for (QStringList arguments : kCases) {
        if (!arguments.isEmpty() && arguments.front() == QLatin1String("OUT"))
            arguments.front() = out;
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = runTool(arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("usage: ")) << run.err.toStdString();
        EXPECT_FALSE(fs::exists(dir.path("bad.cue")));
    }
}
