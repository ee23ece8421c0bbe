// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "device/playback_engine.h"
#include "device/sector_reader.h"
#include "support/manual_output.h"
#include "support/scripted_drive.h"

using namespace rondalin;
using namespace rondalin::testing;

namespace {

struct EngineFixture : ::testing::Test {
    std::shared_ptr<ScriptedDriveState> state = std::make_shared<ScriptedDriveState>();
    std::shared_ptr<ScriptedDrive> drive = std::make_shared<ScriptedDrive>(state);
    SectorReader reader;

    std::shared_ptr<PlaybackEngine> started(std::vector<PlaySegment> segments, EngineTuning tuning = {})
    {
        auto engine = std::make_shared<PlaybackEngine>(drive, std::move(segments), tuning);
        reader.read(engine);
        return engine;
    }

    void SetUp() override { state->insert(ScriptedDisc::uniform(3, 10)); }

    // Pulls everything the engine produces.
    static std::vector<std::byte> drain(PlaybackEngine &engine)
    {
        std::vector<std::byte> all, buffer(3000);
        while (!engine.exhausted()) {
            const std::size_t got = engine.pull(buffer);
            all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
        }
        return all;
    }

    static std::int16_t sampleAt(const std::vector<std::byte> &pcm, std::size_t sector, int index)
    {
        std::int16_t v = 0;
        std::memcpy(&v, pcm.data() + sector * kBytesPerSector + 2 * static_cast<std::size_t>(index), 2);
        return v;
    }
};

}  // namespace

TEST_F(EngineFixture, DeliversEverySegmentInOrderAndNothingElse)
{
    auto engine = started({{100, 160}, {500, 510}}, {.bufferSectors = 20, .chunkSectors = 7});
    const auto pcm = drain(*engine);
    ASSERT_EQ(pcm.size(), 70u * kBytesPerSector);
    EXPECT_EQ(engine->totalBytes(), 70 * kBytesPerSector);
    for (std::size_t s = 0; s < 70; ++s) {
        const std::int32_t lsn = s < 60 ? 100 + static_cast<std::int32_t>(s) : 500 + static_cast<std::int32_t>(s - 60);
        ASSERT_EQ(sampleAt(pcm, s, 0), scriptedSample(lsn, 0)) << s;
        ASSERT_EQ(sampleAt(pcm, s, 1175), scriptedSample(lsn, 1175)) << s;
    }
}

TEST_F(EngineFixture, UnreadableSectorsPlayAsSilenceAndPlaybackGoesOn)
{
    state->badSectors = {105, 106, 130};
    auto engine = started({{100, 140}}, {.bufferSectors = 40, .chunkSectors = 16, .readRetries = 2});
    const auto pcm = drain(*engine);
    ASSERT_EQ(pcm.size(), 40u * kBytesPerSector);
    EXPECT_EQ(engine->silencedSectors(), 3);
    for (std::size_t s = 0; s < 40; ++s) {
        const std::int32_t lsn = 100 + static_cast<std::int32_t>(s);
        const bool bad = state->badSectors.contains(lsn);
        EXPECT_EQ(sampleAt(pcm, s, 3), bad ? 0 : scriptedSample(lsn, 3)) << lsn;
    }
}

// A scratch spoils a band of sectors, and a real drive takes long over each failed read:
// the engine tries few of them, plays the band and nothing more as silence, and reads on
// from the first good sector after it. A lone bad sector costs only itself.
TEST_F(EngineFixture, ABandOfBadSectorsCostsFewReadsAndNoMoreThanItsOwnLength)
{
    struct Band {
        const char *name;
        std::int32_t first;
        std::int32_t count;
    };
    for (const Band &band : {Band{"a scratch", 200, 200}, Band{"a lone sector", 250, 1}, Band{"two sectors", 300, 2},
                             Band{"at the start", 100, 30}, Band{"to the end", 650, 50},
                             Band{"across reads", 237, 75}}) {
        SCOPED_TRACE(band.name);
        state->badSectors.clear();
        for (std::int32_t lsn = band.first; lsn < band.first + band.count; ++lsn)
            state->badSectors.insert(lsn);
        state->reads = 0;
        auto engine = started({{100, 700}}, {.bufferSectors = 80, .chunkSectors = 38, .readRetries = 3});
        const auto pcm = drain(*engine);
        ASSERT_EQ(pcm.size(), 600u * kBytesPerSector);
        // One sector at a time a band of 200 would be 200 tries or more; it costs a few dozen.
        EXPECT_LT(state->reads.load(), 60);
        EXPECT_EQ(engine->silencedSectors(), band.count);
        for (std::size_t s = 0; s < 600; ++s) {
            const std::int32_t lsn = 100 + static_cast<std::int32_t>(s);
            const bool bad = lsn >= band.first && lsn < band.first + band.count;
            ASSERT_EQ(sampleAt(pcm, s, 5), bad ? 0 : scriptedSample(lsn, 5)) << lsn;
        }
    }
}

// A drive that only just keeps up: nothing is handed out until two reads' worth at its pace
// is there, so the output never waits on the read under way.
TEST_F(EngineFixture, APlayIsHandedOutOnlyOnceEnoughIsReadForTheDrivesPace)
{
    state->beforeRead = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
    auto engine = started({{0, 400}}, {.bufferSectors = 150, .chunkSectors = 8});
    std::vector<std::byte> buffer(kBytesPerSector);
    std::size_t got = 0;
    for (int i = 0; i < 2000 && got == 0; ++i) {
        got = engine->pull(buffer);
        if (got == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GT(got, 0u);
    // Two reads of 8 sectors at about 1x and the margin: 20 sectors, three reads done.
    EXPECT_GE(state->reads.load(), 3);
    engine->cancel();
}

// A drive far faster than real time: the play starts on short reads, and once the ring is well
// ahead it is read a second at a time, each read going on exactly where the one before ended.
// Reads go straight into the ring, so one that would run round the end of its storage stops
// there; before the reader sleeps it may top the ring up once with a shorter read, never twice
// in a row.
TEST_F(EngineFixture, AFastDriveIsReadInLongPiecesOnceThePlayIsHeard)
{
    constexpr std::int32_t kEnd = 1200;
    auto engine = started({{0, kEnd}}, {.bufferSectors = 150, .chunkSectors = 8, .longestReadSectors = 75});
    std::vector<std::byte> buffer(4 * kBytesPerSector), all;
    while (!engine->exhausted()) {
        all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(engine->pull(buffer)));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(all.size(), std::size_t{kEnd} * kBytesPerSector);
    std::vector<std::int32_t> starts;
    {
        std::lock_guard lock(state->mutex);
        starts = state->readStarts;
    }
    starts.push_back(kEnd);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[1] - starts[0], 8) << "the first read, before the play is heard";
    std::int32_t inLongReads = 0;
    bool lastWasTopUp = false;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const std::int32_t length = starts[i] - starts[i - 1];
        const bool toTheRingsEnd = starts[i] % 150 == 0;  // the play starts at sector 0 of the ring
        const bool topUp = !(length == 8 || length == 38 || length == 75 || toTheRingsEnd || starts[i] == kEnd);
        EXPECT_FALSE(topUp && (lastWasTopUp || length < 8)) << "read " << i << ": " << length;
        lastWasTopUp = topUp;
        inLongReads += length == 75 ? length : 0;
    }
    // 1200 sectors in reads of 8 would be 150 reads. A second at a time after the start is 20 or
    // so; a top-up moves where the reads meet the ring's end, which then cuts the next one
    // short, so on a loaded machine it is about twice that, with a third of the disc or more
    // still in reads of a second.
    EXPECT_LT(starts.size(), 60u);
    EXPECT_GE(inLongReads, kEnd / 3);
    for (std::size_t s = 0; s < kEnd; s += 37)
        ASSERT_EQ(sampleAt(all, s, 9), scriptedSample(static_cast<std::int32_t>(s), 9)) << s;
}

TEST_F(EngineFixture, ReadsAheadNoFurtherThanItsBuffer)
{
    auto engine = started({{0, 2000}}, {.bufferSectors = 30, .chunkSectors = 10});
    // Give the reader time to fill the ring; it must then stop reading.
    for (int i = 0; i < 200 && state->reads < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(state->reads.load(), 3);
    engine->cancel();
    EXPECT_FALSE(engine->exhausted());
}

// The reader takes the next play while the one before waits on a full ring, and drops it.
TEST_F(EngineFixture, ANewPlayReplacesOneThatWaitsOnAFullRing)
{
    auto first = started({{0, 2000}}, {.bufferSectors = 10, .chunkSectors = 10});
    for (int i = 0; i < 200 && state->reads < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    first->cancel();
    auto second = started({{300, 320}}, {.bufferSectors = 10, .chunkSectors = 5});
    const auto pcm = drain(*second);
    ASSERT_EQ(pcm.size(), 20u * kBytesPerSector);
    EXPECT_EQ(sampleAt(pcm, 0, 7), scriptedSample(300, 7));
    EXPECT_FALSE(first->exhausted());
}
