// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>

#include <QTemporaryDir>

#include "keep/disc_saver.h"
#include "verify/reference_rips.h"

namespace rondalin {
namespace {

namespace fs = std::filesystem;
using From = KeptTrackResult::Placement::From;

// A drive whose reads slip: every read lands `slip` samples late until the one read that
// fails, and every read after it lands `slipAfter` late, as a drive that starts a stream anew
// lands where it will.
class SlippingDrive : public CdDrive {
public:
    SlippingDrive(const test::ReferenceDisc &disc, int slip, int slipAfter, std::int32_t failingLsn)
        : m_disc(disc), m_slip(slip), m_slipAfter(slipAfter), m_failing(failingLsn)
    {
    }
    DriveStatus poll() override { return {DriveState::DiscPresent}; }
    std::optional<TableOfContents> readToc() override
    {
        TableOfContents toc;
        for (std::size_t i = 0; i < m_disc.tracks.size(); ++i)
            toc.tracks.push_back({static_cast<int>(i) + 1, m_disc.tracks[i].firstLsn});
        toc.leadOutLsn = m_disc.leadOut();
        return toc;
    }
    AudioReadAbilities audioReadAbilities() override { return {false, false}; }
    bool readAudio(std::int32_t lsn, int count, std::span<std::byte> out) override
    {
        if (m_failing >= lsn && m_failing < lsn + count) {
            m_failing = -1;
            m_slip = m_slipAfter;
            return false;
        }
        const std::int64_t total = static_cast<std::int64_t>(m_disc.image.size() / 4);
        for (std::int64_t k = 0; k < std::int64_t{count} * 588; ++k) {
            const std::int64_t q = std::int64_t{lsn} * 588 + k - m_slip;
            std::uint32_t sample = 0;
            if (q >= 0 && q < total)
                std::memcpy(&sample, m_disc.image.data() + q * 4, 4);
            std::memcpy(out.data() + k * 4, &sample, 4);
        }
        return true;
    }
    bool eject() override { return false; }
    bool closeTray() override { return false; }

private:
    const test::ReferenceDisc &m_disc;
    int m_slip;
    int m_slipAfter;
    std::int32_t m_failing;
};

struct RestartCase {
    const char *name;
    int failsAt;           // the sector of track 2 (of 600) whose first read fails; -1: none
    int thirdTrackSectors;  // below 451: no sector 450 to place it by
    From thirdFrom;
    bool secondExact;
    bool thirdExact;
};

class PlacedSave : public ::testing::TestWithParam<RestartCase> {};

// A stream that starts anew takes a new landing: the track it starts in holds two placements
// and is not proven; the next one is placed again by its own sector 450, or by the new
// landing found on the track before; one that cannot be placed again is not exact.
TEST_P(PlacedSave, AStreamStartedAnewIsPlacedAgainOrNotCountedExact)
{
    const RestartCase &c = GetParam();
    const test::ReferenceDisc disc = test::noiseReferenceDisc({{0, 460}, {0, 600}, {0, c.thirdTrackSectors}}, 7);
    const std::vector<test::ReferenceSums> sums = test::referenceSums(disc);
    test::ReferenceBlock block;
    for (const test::ReferenceSums &s : sums) {
        block.confidence.push_back(4);
        block.crc.push_back(s.v2);
        block.frame450.push_back(s.frame450);
    }
    SaveOptions options;
    options.accurateRip.emplace();
    options.accurateRip->blocks = parseAccurateRipRecord(test::referenceRecord(disc, {block})).value();
    options.accurateRip->id = options.accurateRip->blocks.front().id;
    options.keepInexact = true;

    QTemporaryDir folder;
    KeptDisc kept;
    kept.album = "Slips";
    for (std::size_t i = 0; i < disc.tracks.size(); ++i)
        kept.tracks.push_back({static_cast<int>(i) + 1, disc.tracks[i].firstLsn, disc.tracks[i].sectors});
    const std::int32_t failing = c.failsAt < 0 ? -1 : disc.tracks[1].firstLsn + c.failsAt;
    const auto drive = std::make_shared<SlippingDrive>(disc, 5, -3, failing);
    const std::atomic<bool> cancel{false};
    const SaveReport report = saveDisc(drive, kept, folder.path().toStdString(), options, {}, cancel);
    ASSERT_EQ(report.ending, SaveReport::Ending::Completed);
    ASSERT_EQ(report.tracks.size(), 3u);

    const KeptTrackResult &first = report.tracks[0];
    ASSERT_TRUE(first.placement);
    EXPECT_EQ(first.placement->from, From::Sector450);
    EXPECT_EQ(first.placement->lateBy, 5);
    EXPECT_EQ(first.outcome, KeptTrackResult::Outcome::Saved);
    EXPECT_EQ(first.accurateRipConfidence, 4);
    EXPECT_EQ(report.tracks[1].outcome == KeptTrackResult::Outcome::Saved, c.secondExact);
    const KeptTrackResult &third = report.tracks[2];
    ASSERT_TRUE(third.placement);
    EXPECT_EQ(third.placement->from, c.thirdFrom);
    if (c.thirdFrom != From::Unplaced) {
        EXPECT_EQ(third.placement->lateBy, c.failsAt < 0 ? 5 : -3);
    }
    EXPECT_EQ(third.outcome == KeptTrackResult::Outcome::Saved, c.thirdExact);
    EXPECT_EQ(third.accurateRipConfidence, c.thirdExact ? 4 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PlacedSave,
    ::testing::Values(RestartCase{"noRestart", -1, 300, From::StreamBefore, true, true},
                      RestartCase{"restartBeforeSector450", 100, 460, From::Sector450, false, true},
                      RestartCase{"restartThenAShortTrack", 100, 300, From::StreamBefore, false, true},
                      RestartCase{"restartAfterSector450ThenAShortTrack", 560, 300, From::Unplaced, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rondalin
