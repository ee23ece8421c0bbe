// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <QProcess>
#include <QStandardPaths>

#include "device/drives/cdio_drive.h"
#include "device/drives/cue_sheet.h"
#include "keep/disc_saver.h"
#include "support/fake_cdrom_fixture.h"
#include "verify/reference_rips.h"

namespace rondalin {
namespace {

namespace fs = std::filesystem;

using FakeCdromSave = test::FakeCdromTest;
using From = KeptTrackResult::Placement::From;

std::string output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return process.readAllStandardOutput().toStdString();
}

// The disc's AccurateRip record as other rips of `disc` would make it: one block of v1 sums
// and one of v2 sums, both with the frame-450 sums.
SaveOptions::AccurateRipRecord recordOf(const test::ReferenceDisc &disc)
{
    const std::vector<test::ReferenceSums> sums = test::referenceSums(disc);
    test::ReferenceBlock v1, v2;
    for (const test::ReferenceSums &s : sums) {
        v1.confidence.push_back(3);
        v1.crc.push_back(s.v1);
        v1.frame450.push_back(s.frame450);
        v2.confidence.push_back(2);
        v2.crc.push_back(s.v2);
        v2.frame450.push_back(s.frame450);
    }
    const std::vector<std::byte> bytes = test::referenceRecord(disc, {v1, v2});
    SaveOptions::AccurateRipRecord record;
    record.blocks = parseAccurateRipRecord(bytes).value_or(std::vector<AccurateRipBlock>{});
    if (!record.blocks.empty())
        record.id = record.blocks.front().id;
    return record;
}

enum class Record { None, Own, AnotherDisc };

struct SaveRow {
    const char *name;
    int jitter;
    Record record;
};

// A drive that reads six samples early, with a scratch on track 2 that it flags in C2 pointers,
// saved with its offset corrected. Where the drive reads exactly, every track but the scratched
// one is the disc's own, as today. Where its reads slip, a track is the disc's own only when
// the disc's AccurateRip record placed it and holds its sums; without the record, or with
// another disc's, every track is saved marked as not exact. Track 3 is too short to have a
// sector 450, and is placed where the stream was found on the track before it.
TEST_F(FakeCdromSave, AnOffsetAScratchAndSlipsGiveTheDiscsOwnSamplesWhereTheRecordProvesThem)
{
    if (QStandardPaths::findExecutable("flac").isEmpty() || QStandardPaths::findExecutable("metaflac").isEmpty())
        GTEST_SKIP() << "flac and metaflac (package flac) are needed to read the files back";
    const std::vector<test::ReferenceTrack> layout{{0, 460}, {0, 460}, {0, 300}, {0, 460}};
    const test::ReferenceDisc disc = test::noiseReferenceDisc(layout, 41);
    const fs::path root = m_dir.path().toStdString();
    const fs::path cue = test::writeReferenceImage(root, "disc", disc);
    const SaveOptions::AccurateRipRecord own = recordOf(disc);
    // Another disc of the same layout: the same ids, other sums.
    const SaveOptions::AccurateRipRecord another = recordOf(test::noiseReferenceDisc(layout, 42));
    ASSERT_EQ(own.blocks.size(), 2u);
    ASSERT_EQ(own.id, another.id);

    const SaveRow rows[] = {{"exact drive", 0, Record::None},
                            {"exact drive, with the record", 0, Record::Own},
                            {"slips, with the record", 8, Record::Own},
                            {"slips, no record", 8, Record::None},
                            {"slips, another disc's record", 8, Record::AnotherDisc}};
    int rowNumber = 0;
    for (const SaveRow &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string device = "/dev/sr" + std::to_string(9 - rowNumber);
        m_control->addDrive(device);
        m_control->identity(device, "PLEXTOR", "DVDR   PX-716A");
        m_control->readOffset(device, 6);
        m_control->jitter(device, row.jitter);
        m_control->insert(device, cue);
        m_control->damage(device, disc.tracks[1].firstLsn + 50, 3, 20);

        std::shared_ptr<CdDrive> drive(CdioDrive::open(QString::fromStdString(device)));
        ASSERT_TRUE(drive);
        KeptDisc kept;
        kept.album = "Noise " + std::to_string(++rowNumber);
        for (std::size_t i = 0; i < disc.tracks.size(); ++i)
            kept.tracks.push_back({static_cast<int>(i) + 1, disc.tracks[i].firstLsn, disc.tracks[i].sectors});
        const fs::path music = root / ("music" + std::to_string(rowNumber));
        fs::create_directory(music);
        SaveOptions options;
        options.readOffsetSamples = 6;
        options.keepInexact = true;
        if (row.record == Record::Own)
            options.accurateRip = own;
        else if (row.record == Record::AnotherDisc)
            options.accurateRip = another;
        const std::atomic<bool> cancel{false};
        const SaveReport report = saveDisc(drive, kept, music, options, {}, cancel);
        ASSERT_EQ(report.ending, SaveReport::Ending::Completed);
        const fs::path album = music / kept.album;
        std::ifstream logFile(album / report.logName);
        const std::string log(std::istreambuf_iterator<char>(logFile), {});
        EXPECT_NE(log.find("Drive: PLEXTOR DVDR   PX-716A\nRead offset: 6 samples"), std::string::npos) << log;
        EXPECT_NE(log.find("the last 6 samples of the disc"), std::string::npos);

        // The sheet names each file as saved, the scratched track's mark and all.
        std::ifstream cueFile(album / report.cueName);
        const std::optional<CueSheet> sheet =
            CueSheet::parse(std::string(std::istreambuf_iterator<char>(cueFile), {}), album);
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->files.size(), disc.tracks.size());
        for (std::size_t i = 0; i < disc.tracks.size(); ++i)
            EXPECT_EQ(sheet->files[i].path.filename(), report.tracks[i].fileName);

        const bool placing = row.jitter > 0 && row.record != Record::None;
        EXPECT_EQ(log.find("each track placed to the sample by its sector 450") != std::string::npos, placing) << log;
        for (std::size_t i = 0; i < disc.tracks.size(); ++i) {
            SCOPED_TRACE("track " + std::to_string(i + 1));
            const KeptTrackResult &result = report.tracks[i];
            // Written out with snprintf: GCC 12 at -O3 takes "0" + std::to_string(...) for an
            // overlapping copy and warns.
            char numberText[24];
            std::snprintf(numberText, sizeof numberText, "%02zu", i + 1);
            const std::string number = numberText;
            char lineText[64];
            std::snprintf(lineText, sizeof lineText, "Track %s (00:0%d:", numberText, int(disc.tracks[i].sectors / 75));
            const std::string line = lineText;
            EXPECT_EQ(result.placement.has_value(), placing);
            const bool exact = i != 1 && (row.jitter == 0 || row.record == Record::Own);
            if (!exact) {
                EXPECT_EQ(result.outcome, KeptTrackResult::Outcome::SavedInexact);
                EXPECT_GT(result.uncertainSectors, 0);
                EXPECT_EQ(result.accurateRipConfidence, 0);
                EXPECT_EQ(result.fileName, number + " - Track " + number + " (not exact).flac");
                EXPECT_TRUE(output("metaflac", {"--show-tag=READ_EXACT",
                                                QString::fromStdString((album / result.fileName).string())})
                                .starts_with("READ_EXACT=no"));
                const std::size_t at = log.find(line);
                ASSERT_NE(at, std::string::npos) << log;
                EXPECT_EQ(log.compare(log.find(": ", at) + 2, 15, "saved NOT exact"), 0) << log;
                // Not proven by another disc's record: it was held against it and said so.
                if (placing && i != 1) {
                    EXPECT_NE(log.find("does not hold its sums", at), std::string::npos) << log;
                }
                continue;
            }
            EXPECT_EQ(result.outcome, KeptTrackResult::Outcome::Saved);
            EXPECT_EQ(result.uncertainSectors, 0);
            EXPECT_EQ(result.unreadSectors, 0);
            const int confidence = placing ? 5 : 0;
            EXPECT_EQ(result.accurateRipConfidence, confidence);
            const std::size_t at = log.find(line);
            ASSERT_NE(at, std::string::npos) << log;
            const std::string said = "saved exactly as " + result.fileName
                                     + (placing ? ", AccurateRip confidence 5\n" : "\n");
            EXPECT_EQ(log.compare(log.find(": ", at) + 2, said.size(), said), 0) << log;

            const fs::path file = album / result.fileName;
            const fs::path raw = root / "decoded.raw";
            output("flac", {"-d", "-s", "-f", "--force-raw-format", "--endian=little", "--sign=signed", "-o",
                            QString::fromStdString(raw.string()), QString::fromStdString(file.string())});
            std::ifstream in(raw, std::ios::binary);
            const std::string samples(std::istreambuf_iterator<char>(in), {});
            const auto first = disc.image.begin() + std::ptrdiff_t{disc.tracks[i].firstLsn} * kBytesPerSector;
            std::string expected(reinterpret_cast<const char *>(&*first),
                                 std::size_t(disc.tracks[i].sectors) * kBytesPerSector);
            // What lies beyond the drive's reach is silence, as the log says: the disc's last six
            // samples (the offset), and where the stream lay off, what it held before its
            // first read or after the disc's end.
            std::size_t silentAtStart = 0, silentAtEnd = i + 1 == disc.tracks.size() ? 6 : 0;
            if (placing) {
                const KeptTrackResult::Placement &placed = *result.placement;
                EXPECT_EQ(placed.from, i == 2 ? From::StreamBefore : From::Sector450);
                EXPECT_LE(std::abs(placed.lateBy), row.jitter);
                if (i == 0 && placed.lateBy < 0)
                    silentAtStart = static_cast<std::size_t>(-placed.lateBy);
                if (i + 1 == disc.tracks.size() && placed.lateBy > 6)
                    silentAtEnd = static_cast<std::size_t>(placed.lateBy);
                EXPECT_EQ(placed.silentSamples, static_cast<std::int64_t>(
                                                    silentAtStart + (i + 1 == disc.tracks.size() && placed.lateBy > 0
                                                                         ? placed.lateBy
                                                                         : 0)));
                const std::string tag = output("metaflac", {"--show-tag=ACCURATERIPRESULT", QString::fromStdString(file.string())});
                EXPECT_EQ(tag, "ACCURATERIPRESULT=accurate, confidence 5\n");
            }
            expected.replace(0, silentAtStart * 4, std::string(silentAtStart * 4, '\0'));
            ASSERT_EQ(samples.size(), expected.size());
            const std::size_t tail = expected.size() - silentAtEnd * 4;
            EXPECT_TRUE(samples.compare(0, tail, expected, 0, tail) == 0) << "track " << i + 1 << " differs from the disc";
            // A read that slipped may have reached some of the samples past the drive's reach:
            // each of them is the disc's own or silence.
            for (std::size_t at = tail; at < expected.size(); at += 4) {
                EXPECT_TRUE(samples.compare(at, 4, expected, at, 4) == 0 || samples.compare(at, 4, std::string(4, '\0')) == 0)
                    << "sample " << at / 4;
                if (row.jitter == 0) {
                    EXPECT_EQ(samples.compare(at, 4, std::string(4, '\0')), 0) << "sample " << at / 4;
                }
            }
        }
    }
}

}  // namespace
}  // namespace rondalin
