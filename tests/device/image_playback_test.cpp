// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>

#include <QTemporaryDir>

#include "device/drives/drive_catalog.h"
#include "device/media_control.h"
#include "disc/packed_time.h"
#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/manual_output.h"

using namespace rondalin;
using namespace rondalin::testing;

namespace {

// The media control on a real libcdio drive over a disc image, heard through a manual output.
struct ImagePlayback : ::testing::Test {
    QTemporaryDir dir;
    ManualClock clock;
    // Declared last so that it is destroyed first, while the clock and the directory with the
    // image still exist.
    std::unique_ptr<MediaControl> M;

    void openImage(const DiscImageLayout &disc)
    {
        const QString cue = dir.filePath("disc.cue");
        ASSERT_TRUE(writeDiscImage(cue.toStdString(), disc));
        M = std::make_unique<MediaControl>(
            DeviceOptions{cdioDriveOpener(), clock.factory(), std::chrono::milliseconds(0), {}});
        M->setFileName(cue);
        ASSERT_TRUE(M->setCommand("Open"));
        M->setTimeFormat(kFormatTmsf);
        clock.log().record = true;
    }

    // A frame is four bytes, two 16-bit channels, and only the left one is read. The frame must
    // already have been played, as nothing checks the range.
    std::int16_t heardSample(std::int64_t frame)
    {
        std::int16_t left = 0;
        std::memcpy(&left, clock.log().heard.data() + frame * 4, 2);
        return left;
    }
};

}  // namespace

TEST_F(ImagePlayback, PlayFromTrackThreeSoundsItsToneFromTheFirstSampleToTheEnd)
{
    openImage({.tracks = {{150}, {3 * 4500 + 7 * 75 + 74}, {120}, {75}}, .bigEndian = false});
    ASSERT_EQ(M->Tracks(), 4);
    M->setTrack(2);
    EXPECT_EQ(decodeMsf(M->TrackLength()), (MsfTime{3, 7, 74}));

    // Track 2 is still selected: the play starts from From, not from Track.
    M->setFrom(3);
    ASSERT_TRUE(M->setCommand("Play"));
    EXPECT_EQ(clock.playToEnd(), (120 + 75) * kBytesPerSector);
    for (std::int64_t k = 0; k < 120 * 588; ++k)
        ASSERT_EQ(heardSample(k), toneSample(3, k)) << "sample " << k;
    for (std::int64_t k = 0; k < 75 * 588; ++k)
        ASSERT_EQ(heardSample(120 * 588 + k), toneSample(4, k)) << "sample " << k;
    EXPECT_EQ(M->Mode(), kModeStopped);
}

TEST_F(ImagePlayback, DataTrackIsPassedOver)
{
    openImage({.tracks = {{75}, {300, true}, {75}}, .bigEndian = true});
    M->setFrom(1);
    ASSERT_TRUE(M->setCommand("Play"));
    EXPECT_EQ(clock.playToEnd(), 150 * kBytesPerSector);
    EXPECT_EQ(heardSample(0), toneSample(1, 0));
    // Track 3 follows track 1 directly in the log, at frame 75 * 588; the 300 data sectors leave
    // no gap.
    for (std::int64_t k = 0; k < 75 * 588; ++k)
        ASSERT_EQ(heardSample(75 * 588 + k), toneSample(3, k)) << "sample " << k;
    EXPECT_EQ(M->Mode(), kModeStopped);
}

// An image has no tray: Eject is refused by the drive and the music goes on where it was.
TEST_F(ImagePlayback, EjectOnAnImageLeavesTheMusicPlaying)
{
    openImage({.tracks = {{150}, {150}}, .bigEndian = false});
    M->setFrom(1);
    ASSERT_TRUE(M->setCommand("Play"));
    clock.advanceSectors(75);
    M->press(MediaControl::Button::Eject);
    spinFor(std::chrono::milliseconds(300));
    EXPECT_EQ(M->Mode(), kModePlaying);
    EXPECT_EQ(clock.advanceSectors(150), 150 * kBytesPerSector);
    // 75 + 150 = 225 sectors heard, less the 150 of track 1, is 75 sectors or one second into
    // track 2.
    EXPECT_EQ(decodeTmsf(M->Position()), (TmsfTime{2, 0, 1, 0}));
    for (std::int64_t k = 0; k < 75 * 588; ++k)
        ASSERT_EQ(heardSample(150 * 588 + k), toneSample(2, k)) << "sample " << k;
}
