// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "device/play_source.h"
#include "device/sector_reader.h"
#include "support/scripted_drive.h"

using namespace rondalin;
using namespace rondalin::testing;

namespace {

struct PlaySourceFixture : ::testing::Test {
    std::shared_ptr<ScriptedDriveState> state = std::make_shared<ScriptedDriveState>();
    std::shared_ptr<ScriptedDrive> drive = std::make_shared<ScriptedDrive>(state);
    SectorReader reader;
    const std::vector<PlaySegment> segments{{100, 160}, {500, 510}};
    const EngineTuning tuning{.bufferSectors = 20, .chunkSectors = 7};

    void SetUp() override { state->insert(ScriptedDisc::uniform(3, 10)); }

    // Pulls `count` bytes (or all there is, for -1) in pieces of an odd size.
    static std::vector<std::byte> take(PlaySource &source, std::int64_t count = -1)
    {
        std::vector<std::byte> got, buffer(2999);
        while (!source.exhausted() && (count < 0 || std::int64_t(got.size()) < count)) {
            std::span<std::byte> piece(buffer);
            if (count >= 0)
                piece = piece.first(std::size_t(std::min<std::int64_t>(count - std::int64_t(got.size()), 2999)));
            const std::size_t n = source.pull(piece);
            got.insert(got.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(n));
        }
        return got;
    }
};

}  // namespace

// What an output lost is read again from the disc and handed out from the very frame it was
// lost at: in a sector, across sectors and segments, more than was pulled, after the reading
// had ended, and twice over.
TEST_F(PlaySourceFixture, ARewoundPlayGoesOnFromTheFrameItWasLostAt)
{
    PlaySource whole(drive, segments, tuning, reader);
    const std::vector<std::byte> expected = take(whole);
    ASSERT_EQ(std::int64_t(expected.size()), 70 * kBytesPerSector);

    constexpr std::int64_t sector = kBytesPerSector;
    struct Case {
        const char *name;
        std::int64_t pulled, lost, pulledAgain, lostAgain;
    };
    const Case cases[] = {
        {"inside one sector", 10 * sector + 400, 100, 0, 0},
        {"over several sectors", 30 * sector + 1000, 7 * sector + 52, 0, 0},
        {"back over the end of a segment", 62 * sector + 8, 5 * sector + 16, 0, 0},
        {"more than was pulled", 3 * sector, 50 * sector, 0, 0},
        {"nothing", 20 * sector, 0, 0, 0},
        {"after everything was read and pulled", 70 * sector, 12 * sector + 4, 0, 0},
        {"a part frame", 10 * sector, 6, 0, 0},
        {"lost again soon after", 40 * sector, 9 * sector, 3 * sector + 44, 5 * sector},
    };
    for (const Case &c : cases) {
        PlaySource source(drive, segments, tuning, reader);
        std::vector<std::byte> heard = take(source, c.pulled);
        ASSERT_EQ(std::int64_t(heard.size()), c.pulled) << c.name;
        auto lose = [&](std::int64_t lost) {
            std::int64_t from = std::int64_t(heard.size()) - std::min<std::int64_t>(lost, std::int64_t(heard.size()));
            from -= from % kBytesPerFrame;
            heard.resize(std::size_t(from));
            EXPECT_TRUE(source.rewind(lost)) << c.name;
        };
        lose(c.lost);
        if (c.pulledAgain > 0) {
            const auto more = take(source, c.pulledAgain);
            heard.insert(heard.end(), more.begin(), more.end());
            lose(c.lostAgain);
        }
        const auto rest = take(source);
        heard.insert(heard.end(), rest.begin(), rest.end());
        EXPECT_TRUE(heard == expected) << c.name;
        EXPECT_TRUE(source.exhausted()) << c.name;
    }
}

TEST_F(PlaySourceFixture, HeardSectorFollowsThePlayedBytesAcrossSegments)
{
    PlaySource source(drive, segments, tuning, reader);
    EXPECT_EQ(source.totalBytes(), 70 * kBytesPerSector);
    EXPECT_EQ(source.sectorAt(0), 100);
    EXPECT_EQ(source.sectorAt(kBytesPerSector - 1), 100);
    EXPECT_EQ(source.sectorAt(59 * kBytesPerSector), 159);
    EXPECT_EQ(source.sectorAt(60 * kBytesPerSector), 500);
    EXPECT_EQ(source.sectorAt(70 * kBytesPerSector), 510);
    EXPECT_EQ(source.sectorAt(1000 * kBytesPerSector), 510);
    EXPECT_EQ(source.sectorAt(-5), 100);
}

// A play that goes round hears its round after its segments, again and again, with nothing
// between and no end; the place heard names the pass and the sector, and what an output lost
// across a turn is read again from the very frame.
TEST_F(PlaySourceFixture, APlayThatGoesRoundTurnsWithNothingBetweenAndRewindsAcrossTheTurn)
{
    const std::vector<PlaySegment> first{{150, 160}};
    const std::vector<PlaySegment> round{{100, 110}, {500, 510}};
    constexpr std::int64_t sector = kBytesPerSector;
    // Three passes and a part of a fourth, as a play of them all one after the other.
    PlaySource laidOut(drive, {{150, 160}, {100, 110}, {500, 510}, {100, 110}, {500, 510}, {100, 105}}, tuning, reader);
    const std::vector<std::byte> expected = take(laidOut);
    ASSERT_EQ(std::int64_t(expected.size()), 55 * sector);

    {
        PlaySource source(drive, first, tuning, reader, round);
        EXPECT_TRUE(source.goesRound());
        EXPECT_TRUE(take(source, 55 * sector) == expected);
        EXPECT_FALSE(source.exhausted());
    }
    for (const std::int64_t pulled : {12 * sector + 100, 31 * sector, 52 * sector + 8}) {
        PlaySource source(drive, first, tuning, reader, round);
        std::vector<std::byte> heard = take(source, pulled);
        constexpr std::int64_t lost = 5 * sector + 16;  // back over the turn, or inside a pass
        heard.resize(std::size_t(pulled - lost));
        ASSERT_TRUE(source.rewind(lost));
        const auto rest = take(source, 55 * sector - std::int64_t(heard.size()));
        heard.insert(heard.end(), rest.begin(), rest.end());
        EXPECT_TRUE(heard == expected) << pulled;
    }

    PlaySource source(drive, first, tuning, reader, round);
    EXPECT_EQ(source.totalBytes(), 10 * sector);
    const struct {
        std::int64_t played;
        std::int32_t sector;
        std::int64_t pass, passEnd;
    } places[] = {
        {0, 150, 0, 10 * sector},
        {10 * sector - 1, 159, 0, 10 * sector},
        {10 * sector, 100, 1, 30 * sector},
        {20 * sector, 500, 1, 30 * sector},
        {30 * sector - 4, 509, 1, 30 * sector},
        {30 * sector, 100, 2, 50 * sector},
        {1'000'010 * sector, 100, 50'001, 1'000'030 * sector},
    };
    for (const auto &p : places) {
        EXPECT_EQ(source.sectorAt(p.played), p.sector) << p.played;
        EXPECT_EQ(source.passAt(p.played), p.pass) << p.played;
        EXPECT_EQ(source.passEndAt(p.played), p.passEnd) << p.played;
    }
}
