// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QCryptographicHash>
#include <QTemporaryDir>

#include "device/drives/cdio_drive.h"
#include "disc_image_writer.h"
#include "support/fake_cdrom_control.h"
#include "titles/disc_id.h"

namespace rondalin {
namespace {

// MusicBrainz's disc id, worked out here as its documentation describes it, apart from
// libdiscid: SHA-1 over the first and last track in two hex digits each and the lead-out and
// 99 track offsets in eight each (0 where there is no track), in base64 with '.', '_' and '-'
// for '+', '/' and '='.
QString documentedDiscId(int first, int last, int leadOut, const std::vector<int> &offsets)
{
    QByteArray hex = QByteArray::number(first, 16).rightJustified(2, '0') + QByteArray::number(last, 16).rightJustified(2, '0');
    hex += QByteArray::number(leadOut, 16).rightJustified(8, '0');
    for (int i = 0; i < 99; ++i) {
        const int offset = i < static_cast<int>(offsets.size()) ? offsets[static_cast<std::size_t>(i)] : 0;
        hex += QByteArray::number(offset, 16).rightJustified(8, '0');
    }
    QByteArray id = QCryptographicHash::hash(hex.toUpper(), QCryptographicHash::Sha1).toBase64();
    id.replace('+', '.').replace('/', '_').replace('=', '-');
    return QString::fromLatin1(id);
}

// A table of contents of tracks that follow each other from `firstLsn`.
TableOfContents tocOf(const std::vector<std::int32_t> &lengths, const std::vector<int> &dataTracks = {},
                      std::int32_t firstLsn = 0, int firstNumber = 1)
{
    TableOfContents toc;
    std::int32_t lsn = firstLsn;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const int number = firstNumber + static_cast<int>(i);
        const bool data = std::find(dataTracks.begin(), dataTracks.end(), number) != dataTracks.end();
        toc.tracks.push_back({number, lsn, !data});
        lsn += lengths[i];
    }
    toc.leadOutLsn = lsn;
    return toc;
}

TEST(DiscId, TheDocumentedExampleDiscHasItsDocumentedId)
{
    // MusicBrainz's own worked example: six tracks, lead-out at 95462.
    const std::vector<int> offsets{150, 15363, 32314, 46592, 63414, 80489};
    TableOfContents toc;
    for (std::size_t i = 0; i < offsets.size(); ++i)
        toc.tracks.push_back({static_cast<int>(i) + 1, offsets[i] - 150, true});
    toc.leadOutLsn = 95462 - 150;
    EXPECT_EQ(musicBrainzDiscId(toc), QStringLiteral("49HHV7Eb8UKF3aQiNmu1GR8vKTY-"));
    EXPECT_EQ(documentedDiscId(1, 6, 95462, offsets), QStringLiteral("49HHV7Eb8UKF3aQiNmu1GR8vKTY-"));
}

TEST(DiscId, MatchesTheDocumentedAlgorithmForEveryKindOfDisc)
{
    struct Case {
        const char *name;
        TableOfContents toc;
        int first, last, leadOut;
        std::vector<int> offsets;
    };
    const Case cases[] = {
        {"five tracks of the window tests", tocOf({4575, 4650, 4725, 4800, 4875}), 1, 5, 23775,
         {150, 4725, 9375, 14100, 18900}},
        {"a disc whose first track starts late", tocOf({1000, 2000}, {}, 32), 1, 2, 3182, {182, 1182}},
        {"one track", tocOf({30000}), 1, 1, 30150, {150}},
        // Enhanced CD: the data session starts 11400 sectors after the audio session's lead-out.
        {"a data track after the audio, with the session gap", tocOf({5000, 6000 + 11400, 20000}, {3}), 1, 2, 11150,
         {150, 5150}},
        // An image written without the gap, its last audio track shorter than a gap: the audio
        // ends where the data begins.
        {"a data track after the audio, without a gap", tocOf({5000, 6000, 7000}, {3}), 1, 2, 11150, {150, 5150}},
        // Mixed mode: the data track comes first and counts like any other.
        {"a data track before the audio", tocOf({9000, 5000, 6000}, {1}), 1, 3, 20150, {150, 9150, 14150}},
    };
    for (const Case &c : cases) {
        const std::optional<MusicBrainzToc> counted = musicBrainzToc(c.toc);
        ASSERT_TRUE(counted) << c.name;
        EXPECT_EQ(counted->firstTrack, c.first) << c.name;
        EXPECT_EQ(counted->lastTrack, c.last) << c.name;
        EXPECT_EQ(counted->offsets[0], c.leadOut) << c.name;
        EXPECT_EQ(musicBrainzDiscId(c.toc), documentedDiscId(c.first, c.last, c.leadOut, c.offsets)) << c.name;
    }

    std::vector<std::int32_t> lengths(99, 1000);
    std::vector<int> offsets;
    for (int i = 0; i < 99; ++i)
        offsets.push_back(150 + 1000 * i);
    EXPECT_EQ(musicBrainzDiscId(tocOf(lengths)), documentedDiscId(1, 99, 99150, offsets)) << "99 tracks";
}

TEST(DiscId, ATableWithoutAudioOrOutOfOrderHasNone)
{
    EXPECT_FALSE(musicBrainzDiscId(TableOfContents{}));
    EXPECT_FALSE(musicBrainzDiscId(tocOf({5000}, {1})));
    TableOfContents backwards = tocOf({5000, 5000});
    std::swap(backwards.tracks[0].startLsn, backwards.tracks[1].startLsn);
    EXPECT_FALSE(musicBrainzDiscId(backwards));
    TableOfContents gap = tocOf({5000, 5000});
    gap.tracks[1].number = 3;
    EXPECT_FALSE(musicBrainzDiscId(gap));
}

TEST(DiscId, ADiscImageReadThroughLibcdioHasTheDocumentedId)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path cue = dir.filePath(QStringLiteral("disc.cue")).toStdString();
    DiscImageLayout shape;
    shape.tracks = {{4575, false}, {4650, false}, {3000, false}, {2000, true}};
    ASSERT_TRUE(writeDiscImage(cue, shape));
    const std::unique_ptr<CdDrive> drive = CdioDrive::open(QString::fromStdString(cue.string()));
    ASSERT_TRUE(drive);
    const std::optional<TableOfContents> toc = drive->readToc();
    ASSERT_TRUE(toc);
    // The data track ends the disc and follows the audio without a gap.
    EXPECT_EQ(musicBrainzDiscId(*toc), documentedDiscId(1, 3, 150 + 4575 + 4650 + 3000, {150, 4725, 9375}));
}

// The same disc in a drive, through libcdio's Linux driver on the simulated drive: runs in a
// process of its own with the simulation preloaded (the FakeCdrom.DiscId ctest entry).
TEST(DiscIdOnADrive, ADiscInADriveHasTheIdOfItsImage)
{
    std::optional<test::FakeCdromControl> control = test::FakeCdromControl::forThisProcess();
    if (!control)
        GTEST_SKIP() << "needs the simulated drive preloaded";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path cue = dir.filePath(QStringLiteral("disc.cue")).toStdString();
    DiscImageLayout shape;
    shape.tracks = {{4575, false}, {4650, false}, {3000, false}, {2000, true}};
    ASSERT_TRUE(writeDiscImage(cue, shape));
    control->addDrive("/dev/sr5");
    control->insert("/dev/sr5", cue);
    const std::unique_ptr<CdDrive> drive = CdioDrive::open(QStringLiteral("/dev/sr5"));
    ASSERT_TRUE(drive);
    std::optional<TableOfContents> toc;
    for (int i = 0; i < 250 && !toc; ++i) {
        if (drive->poll().state == DriveState::DiscPresent)
            toc = drive->readToc();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(toc);
    EXPECT_EQ(musicBrainzDiscId(*toc), documentedDiscId(1, 3, 150 + 4575 + 4650 + 3000, {150, 4725, 9375}));
}

TEST(DiscId, OnlyDiscIdShapedTextIsADiscId)
{
    EXPECT_TRUE(isDiscId(u"49HHV7Eb8UKF3aQiNmu1GR8vKTY-"));
    EXPECT_TRUE(isDiscId(u"87y1Y2gnpqQ.kuKkhH8Q8k2DxJU-"));
    EXPECT_FALSE(isDiscId(u""));
    EXPECT_FALSE(isDiscId(u"49HHV7Eb8UKF3aQiNmu1GR8vKTY"));
    EXPECT_FALSE(isDiscId(u"../../../../../../etc/passwd"));
    EXPECT_FALSE(isDiscId(u"49HHV7Eb8UKF3aQiNmu1GR8vKT/-"));
    EXPECT_FALSE(isDiscId(u"49HHV7Eb8UKF3aQiNmu1GR8vKT?-"));
}

}  // namespace
}  // namespace rondalin
