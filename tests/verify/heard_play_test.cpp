// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>
#include <memory>
#include <stop_token>

#include <gtest/gtest.h>

#include "device/drives/cdio_drive.h"
#include "device/fidelity/read_offset.h"
#include "device/playback_engine.h"
#include "support/fake_cdrom_fixture.h"
#include "verify/heard_disc.h"
#include "verify/reference_rips.h"

// The checks on the simulated drive through libcdio: a drive with a read offset reads the
// disc's own samples once it is corrected, and what a play reads sums as other rips do.

namespace rondalin {
namespace {

constexpr const char *kDevice = "/dev/sr7";
constexpr std::size_t kSector = 2352;

DiscLayout layoutOf(const test::ReferenceDisc &disc)
{
    DiscLayout layout;
    for (std::size_t i = 0; i < disc.tracks.size(); ++i)
        layout.tracks.push_back({static_cast<int>(i) + 1, disc.tracks[i].firstLsn, !disc.tracks[i].data});
    layout.leadOutLsn = disc.leadOut();
    return layout;
}

std::vector<std::byte> imageBytes(const test::ReferenceDisc &disc, std::int64_t firstSample, std::size_t samples)
{
    std::vector<std::byte> bytes(samples * 4);
    for (std::size_t i = 0; i < samples; ++i) {
        const std::int64_t at = firstSample + static_cast<std::int64_t>(i);
        if (at >= 0 && static_cast<std::size_t>(at) * 4 < disc.image.size())
            std::memcpy(bytes.data() + i * 4, disc.image.data() + at * 4, 4);
    }
    return bytes;
}

class FakeCdromHeard : public test::FakeCdromTest {
protected:
    std::shared_ptr<CdDrive> insert(const test::ReferenceDisc &disc, int offset)
    {
        const auto cue = test::writeReferenceImage(m_dir.path().toStdString(), "noise", disc);
        m_control->addDrive(kDevice);
        m_control->identity(kDevice, "PLEXTOR", "DVDR   PX-716A");
        m_control->readOffset(kDevice, offset);
        m_control->insert(kDevice, cue);
        return CdioDrive::open(QString::fromStdString(kDevice));
    }

    // Plays `segments` on `drive` with `offset` corrected, every sector told to `heard`.
    static void play(std::shared_ptr<CdDrive> drive, std::vector<PlaySegment> segments, int offset,
                     std::shared_ptr<HeardDisc> heard)
    {
        EngineTuning tuning;
        tuning.bufferSectors = 1200;  // the whole play: nobody needs to take from it
        tuning.readOffsetSamples = offset;
        tuning.tap = std::move(heard);
        PlaybackEngine engine(std::move(drive), std::move(segments), tuning);
        engine.fill(std::stop_token());
    }
};

TEST_F(FakeCdromHeard, ReadOffsetIsCorrectedToTheDiscsOwnSamplesWithTheirC2Pointers)
{
    const test::ReferenceDisc disc = test::noiseReferenceDisc({{0, 120}, {0, 80}}, 3);
    const std::shared_ptr<CdDrive> drive = insert(disc, 6);
    ASSERT_TRUE(drive);
    EXPECT_EQ(drive->identity(), (DriveIdentity{"PLEXTOR", "DVDR   PX-716A"}));

    std::vector<std::byte> read(3 * kSector);
    ASSERT_TRUE(drive->readAudio(100, 3, read));
    EXPECT_EQ(read, imageBytes(disc, 100 * 588 - 6, 3 * 588)) << "the drive reads six samples early";

    const auto corrected = OffsetCorrectedDrive::around(drive, 6);
    for (const std::int32_t lsn : {0, 100, 197}) {
        SCOPED_TRACE(lsn);
        ASSERT_TRUE(corrected->readAudio(lsn, 3, read));
        std::vector<std::byte> wanted = imageBytes(disc, std::int64_t{lsn} * 588, 3 * 588);
        if (lsn == 197)
            std::fill(wanted.end() - 6 * 4, wanted.end(), std::byte{0});  // past the lead-out: silence
        EXPECT_EQ(read, wanted);
    }

    m_control->damage(kDevice, 50, 4, 50);
    std::vector<std::uint8_t> errors(5 * kC2BytesPerSector);
    std::vector<std::byte> damaged(5 * kSector);
    ASSERT_TRUE(corrected->readAudioWithErrors(49, 5, damaged, errors));
    const std::vector<std::byte> clean = imageBytes(disc, 49 * 588, 5 * 588);
    std::size_t wrong = 0, misflagged = 0;
    for (std::size_t byte = 0; byte < damaged.size(); ++byte) {
        const bool differs = damaged[byte] != clean[byte];
        wrong += differs;
        misflagged += differs != (((errors[byte / 8] >> (7 - byte % 8)) & 1) != 0);
    }
    EXPECT_GT(wrong, 0u);
    EXPECT_EQ(misflagged, 0u);
}

// Played with the offset corrected, in two parts out of order with a stretch heard twice,
// every track sums as the reference; with the offset left uncorrected, none does.
TEST_F(FakeCdromHeard, WhatAPlayReadsSumsAsOtherRipsOnlyWithTheOffsetCorrected)
{
    const test::ReferenceDisc disc = test::noiseReferenceDisc({{0, 300}, {0, 200}, {0, 250}}, 17);
    const std::shared_ptr<CdDrive> drive = insert(disc, 6);
    ASSERT_TRUE(drive);
    const auto reference = test::referenceSums(disc);

    auto heard = std::make_shared<HeardDisc>(layoutOf(disc));
    play(drive, {{380, 750}}, 6, heard);
    HeardDiscState state = heard->state();
    EXPECT_FALSE(state.tracks[0].complete());
    EXPECT_FALSE(state.tracks[1].complete());
    EXPECT_TRUE(state.tracks[2].checkable());
    play(drive, {{0, 420}}, 6, heard);
    state = heard->state();
    for (std::size_t t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(state.tracks[t].checkable());
        EXPECT_EQ(state.tracks[t].sums.v1, reference[t].v1);
        EXPECT_EQ(state.tracks[t].sums.v2, reference[t].v2);
        EXPECT_EQ(state.tracks[t].ctdbCrc, reference[t].ctdb);
    }
    EXPECT_EQ(state.ctdbDiscCrc, test::referenceCtdbDiscCrc(disc));

    auto uncorrected = std::make_shared<HeardDisc>(layoutOf(disc));
    play(drive, {{0, 750}}, 0, uncorrected);
    for (std::size_t t = 0; t < 3; ++t)
        EXPECT_NE(uncorrected->state().tracks[t].sums.v1, reference[t].v1);
}

// A sector concealed from its C2 pointers, or played as silence, makes its track unverifiable.
TEST_F(FakeCdromHeard, ConcealedAndSilencedSectorsLeaveTheirTracksUnverifiable)
{
    const test::ReferenceDisc disc = test::noiseReferenceDisc({{0, 100}, {0, 100}, {0, 100}}, 23);
    const std::shared_ptr<CdDrive> drive = insert(disc, 0);
    ASSERT_TRUE(drive);
    m_control->damage(kDevice, 40, 2, 20);
    m_control->scratch(kDevice, 240, 3, std::chrono::milliseconds(0));
    auto heard = std::make_shared<HeardDisc>(layoutOf(disc));
    play(drive, {{0, 300}}, 0, heard);
    const HeardDiscState state = heard->state();
    EXPECT_TRUE(state.tracks[0].complete());
    EXPECT_TRUE(state.tracks[0].concealed);
    EXPECT_TRUE(state.tracks[1].checkable());
    EXPECT_EQ(state.tracks[1].sums.v1, test::referenceSums(disc)[1].v1);
    EXPECT_TRUE(state.tracks[2].complete());
    EXPECT_TRUE(state.tracks[2].concealed);
}

}  // namespace
}  // namespace rondalin
