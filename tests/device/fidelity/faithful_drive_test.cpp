// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "device/fidelity/de_emphasis.h"
#include "device/fidelity/faithful_drive.h"

// The drive wrapper every play reads through, over a drive of the test's own that slips,
// flags damage and marks a track as pre-emphasised as it is told to.

namespace rondalin {
namespace {

constexpr int kDiscSectors = 600;

class FaultyDrive : public CdDrive {
public:
    FaultyDrive()
    {
        // A fixed seed keeps the disc the same on every run. Noise rather than silence or a
        // pattern lets the slip test find where a run of output came from, since a long run will
        // not turn up at two places.
        std::mt19937 random(11);
        m_disc.resize(static_cast<std::size_t>(kDiscSectors) * kBytesPerSector);
        for (auto &b : m_disc)
            b = static_cast<std::byte>(random());
    }

    DriveStatus poll() override { return {DriveState::DiscPresent, false}; }
    std::optional<TableOfContents> readToc() override
    {
        TableOfContents toc;
        toc.tracks = {{1, 0, true, false}, {2, 200, true, preEmphasisedSecond}, {3, 400, true, false}};
        toc.leadOutLsn = kDiscSectors;
        return toc;
    }
    bool eject() override { return false; }
    bool closeTray() override { return false; }
    // The second ability is true only while no jitter is set, so the wrapper is told whether
    // positions can be relied on.
    AudioReadAbilities audioReadAbilities() override { return {c2, jitter == 0}; }

    bool readAudio(std::int32_t lsn, int count, std::span<std::byte> out) override
    {
        // Plain reads go through the same path and drop the flags: damaged bytes still arrive
        // spoilt, but the caller has no way to tell.
        std::vector<std::uint8_t> errors(static_cast<std::size_t>(count) * kC2BytesPerSector);
        return read(lsn, count, out, errors);
    }
    bool readAudioWithErrors(std::int32_t lsn, int count, std::span<std::byte> out, std::span<std::uint8_t> errors) override
    {
        return c2 && read(lsn, count, out, errors);
    }

    // The disc's bytes as they are, and as damage spoils them.
    std::vector<std::byte> clean(std::int32_t lsn, int count) const
    {
        const auto from = m_disc.begin() + static_cast<std::ptrdiff_t>(lsn) * kBytesPerSector;
        return {from, from + static_cast<std::ptrdiff_t>(count) * kBytesPerSector};
    }
    // Damage covers the first 3 of every 97 four-byte stereo samples, about 3% of the disc: bytes
    // 0 to 11, then 388 to 399, and so on.
    bool spoilt(std::int64_t byte) const { return damaged && byte / 4 % 97 < 3; }

    int jitter = 0;
    bool c2 = false;
    bool damaged = false;
    bool preEmphasisedSecond = false;
    std::vector<std::pair<std::int32_t, int>> asked;
    std::set<int> slips;

private:
    bool read(std::int32_t lsn, int count, std::span<std::byte> out, std::span<std::uint8_t> errors)
    {
        asked.emplace_back(lsn, count);
        const int slip = jitter == 0 ? 0 : std::uniform_int_distribution<int>(-jitter, jitter)(m_random);
        slips.insert(slip);
        std::fill(errors.begin(), errors.end(), std::uint8_t{0});
        for (std::size_t i = 0; i < static_cast<std::size_t>(count) * kBytesPerSector; ++i) {
            // A slip is counted in stereo samples of 4 bytes and moves the whole read: lsn 10 with
            // a slip of -3 starts at byte 23508 instead of 23520. Positions off either end of the
            // disc read as zero.
            const std::int64_t at = std::int64_t{lsn} * kBytesPerSector + std::int64_t{slip} * 4 + static_cast<std::int64_t>(i);
            std::byte value{0};
            if (at >= 0 && at < static_cast<std::int64_t>(m_disc.size()))
                value = m_disc[static_cast<std::size_t>(at)];
            // Damage stays at its place on the disc, while its flag follows the output buffer, one
            // bit per byte with the highest bit first: byte 10 of a read sets 0x20 in errors[1].
            if (at >= 0 && spoilt(at)) {
                value ^= std::byte{0x5A};
                errors[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
            }
            out[i] = value;
        }
        return true;
    }

    std::vector<std::byte> m_disc;
    std::mt19937 m_random{5};
};

struct FaithfulDriveReads : ::testing::Test {
    std::shared_ptr<FaultyDrive> drive = std::make_shared<FaultyDrive>();
    // Must stay declared after `drive`, which it is built from.
    FaithfulDrive faithful{drive};

    // [first, end) read in pieces of `chunk` sectors, as the engine reads a segment.
    std::vector<std::byte> readRange(std::int32_t first, std::int32_t end, int chunk = 38)
    {
        std::vector<std::byte> all;
        for (std::int32_t lsn = first; lsn < end; lsn += chunk) {
            const int count = std::min(chunk, end - lsn);
            std::vector<std::byte> pcm(static_cast<std::size_t>(count) * kBytesPerSector);
            EXPECT_TRUE(faithful.readAudio(lsn, count, pcm));
            all.insert(all.end(), pcm.begin(), pcm.end());
        }
        return all;
    }
};

TEST_F(FaithfulDriveReads, ASteadyDriveIsAskedForExactlyWhatIsReadAndGivesItAsItIs)
{
    EXPECT_EQ(readRange(0, 200), drive->clean(0, 200));
    // Any overlap or extra sector asked for would show here: 200 sectors in pieces of 38 are
    // requests at 0, 38, 76, 114, 152 and 190, the last for 10.
    for (std::size_t i = 0; i < drive->asked.size(); ++i)
        EXPECT_EQ(drive->asked[i], std::make_pair(static_cast<std::int32_t>(38 * i), std::min(38, 200 - 38 * static_cast<int>(i))));
    EXPECT_EQ(faithful.report().stitchedReads, 0);
}

TEST_F(FaithfulDriveReads, ReadsThatSlipUpToASectorComeOutWithoutALostOrDoubledSample)
{
    for (const int jitter : {1, 8, 64, 588}) {
        SCOPED_TRACE(jitter);
        drive->jitter = jitter;
        drive->slips.clear();
        FaithfulDrive fresh(drive);
        std::vector<std::byte> all;
        // The first read has nothing to be matched against: it starts on a steady read of
        // its own, as the engine's first read lands wherever the drive puts it.
        for (std::int32_t lsn = 10; lsn < kDiscSectors; lsn += 38) {
            const int count = std::min(38, kDiscSectors - lsn);
            std::vector<std::byte> pcm(static_cast<std::size_t>(count) * kBytesPerSector);
            ASSERT_TRUE(fresh.readAudio(lsn, count, pcm));
            all.insert(all.end(), pcm.begin(), pcm.end());
        }
        // Everything after the first read follows on from it without a gap or a repeat.
        const auto first = drive->clean(10, kDiscSectors - 10);
        const std::size_t firstRead = 38 * kBytesPerSector;
        // The 4096 bytes after the first read are located on the disc to learn the constant offset
        // the first read settled on. It may be at most the jitter, 4 bytes per sample.
        const auto found = std::search(first.begin(), first.end(), all.begin() + firstRead, all.begin() + firstRead + 4096);
        ASSERT_NE(found, first.end());
        const auto shift = (found - first.begin()) - static_cast<std::ptrdiff_t>(firstRead);
        EXPECT_LE(std::abs(shift), jitter * 4);
        // The tail is left out, as an output shifted forwards runs off the disc there: the shift
        // itself, plus one sector of 588 samples.
        const std::size_t compared = all.size() - firstRead - static_cast<std::size_t>(std::max<std::ptrdiff_t>(shift, 0)) - 4 * 588;
        EXPECT_TRUE(std::equal(all.begin() + static_cast<std::ptrdiff_t>(firstRead), all.begin() + static_cast<std::ptrdiff_t>(firstRead + compared), found));
        // At a jitter of 1 this needs all three slips, -1, 0 and 1, to have occurred, so the drive
        // really did wander.
        EXPECT_GT(drive->slips.size(), 2u);
        EXPECT_GT(fresh.report().slippedReads, 0);
        EXPECT_EQ(fresh.report().unmatchedReads, 0);
    }
}

TEST_F(FaithfulDriveReads, FlaggedSamplesAreConcealedOnlyWhereTheDriveFlagsThem)
{
    drive->damaged = true;
    drive->c2 = true;
    // In the engine's longest reads, each handed to the drive whole: the drive sends it in
    // commands as long as its transfers take.
    const std::vector<std::byte> concealed = readRange(0, 100, 75);
    std::int32_t next = 0;
    for (const auto &[lsn, count] : drive->asked) {
        EXPECT_EQ(lsn, next);
        EXPECT_EQ(count, std::min(75, 100 - lsn));
        next = lsn + count;
    }
    EXPECT_EQ(next, 100);
    const std::vector<std::byte> clean = drive->clean(0, 100);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        if (!drive->spoilt(static_cast<std::int64_t>(i)))
            ASSERT_EQ(concealed[i], clean[i]) << i;
        else
            changed += concealed[i] != (clean[i] ^ std::byte{0x5A});
    }
    EXPECT_GT(changed, clean.size() / 100);
    EXPECT_GT(faithful.report().concealedSamples, 0);

    // Without C2 pointers nothing is guessed: the samples are as read.
    drive->c2 = false;
    FaithfulDrive plain(drive);
    std::vector<std::byte> asRead(100 * kBytesPerSector);
    ASSERT_TRUE(plain.readAudio(0, 100, asRead));
    for (std::size_t i = 0; i < clean.size(); ++i)
        ASSERT_EQ(asRead[i], drive->spoilt(static_cast<std::int64_t>(i)) ? clean[i] ^ std::byte{0x5A} : clean[i]) << i;
}

TEST_F(FaithfulDriveReads, OnlyTheFlaggedTrackIsDeEmphasisedFromItsFirstSampleToItsLast)
{
    drive->preEmphasisedSecond = true;
    // Pieces of 37 from 150 put both borders of track 2 inside a read: the one at 187 crosses 200
    // and the one at 372 crosses 400.
    const std::vector<std::byte> heard = readRange(150, 450, 37);
    std::vector<std::byte> expected = drive->clean(150, 300);
    DeEmphasisFilter filter;
    // Track 2 starts 50 sectors into the range and is filtered here in a single call. Output
    // matches only if the wrapper carries its filter state from read to read; a restart at each
    // piece would differ.
    filter.process(std::span(expected).subspan(50 * kBytesPerSector, 200 * kBytesPerSector));
    EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + 50 * kBytesPerSector, expected.begin())) << "track 1 as read";
    EXPECT_TRUE(std::equal(heard.begin() + 250 * kBytesPerSector, heard.end(), expected.begin() + 250 * kBytesPerSector))
        << "track 3 as read";
    EXPECT_EQ(heard, expected) << "track 2 filtered as one run, however it was read";
    EXPECT_EQ(faithful.report().deEmphasisedFrames, 200 * 588);
}

}  // namespace
}  // namespace rondalin
