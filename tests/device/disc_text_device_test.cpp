// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "device/cd_audio_device.h"
#include "support/manual_output.h"
#include "support/scripted_drive.h"

using namespace rondalin;
using namespace rondalin::testing;

namespace {

const QString kDrive = QStringLiteral("/dev/sr0");

// Tracks are numbered from 1: titled("Tones", 3) names them "Tones 1" to "Tones 3". The second
// field of each track stays empty.
DiscText titled(const QString &album, int tracks)
{
    DiscText text;
    text.title = album;
    for (int i = 1; i <= tracks; ++i)
        text.tracks.push_back({QStringLiteral("%1 %2").arg(album).arg(i), {}});
    return text;
}

// The order of the members matters: the device is built from the drives and the clock, so it comes
// last and is destroyed first.
struct DiscTextDevice : ::testing::Test {
    ScriptedDrives drives;
    std::shared_ptr<ScriptedDriveState> state = drives.add(kDrive);
    ManualClock clock;
    CdAudioDevice device{DeviceOptions{drives.opener(), clock.factory(), std::chrono::milliseconds(0), {}}};
};

TEST_F(DiscTextDevice, TitlesComeWithTheTracksAndGoWithThem)
{
    state->insert(ScriptedDisc::uniform(3, 5), titled(QStringLiteral("Tones"), 3));
    ASSERT_TRUE(device.open(kDrive));
    ASSERT_NE(device.text(), nullptr);
    EXPECT_EQ(device.text()->title, "Tones");
    EXPECT_EQ(trackTitle(device.text(), 2), "Tones 2");

    state->openTray();
    device.checkDrive();
    EXPECT_EQ(device.trackCount(), 0);
    EXPECT_EQ(device.text(), nullptr);

    // A disc without CD-TEXT put in: its tracks read "Track n".
    state->insert(ScriptedDisc::uniform(4, 5));
    device.checkDrive();
    EXPECT_EQ(device.trackCount(), 4);
    EXPECT_EQ(device.text(), nullptr);
    EXPECT_EQ(trackTitle(device.text(), 4), "Track 4");

    // A disc swapped without the tray seen open brings its own titles.
    state->insert(ScriptedDisc::uniform(2, 5), titled(QStringLiteral("Other"), 2));
    device.checkDrive();
    ASSERT_NE(device.text(), nullptr);
    EXPECT_EQ(trackTitle(device.text(), 1), "Other 1");

    device.close();
    EXPECT_EQ(device.text(), nullptr);
}

TEST_F(DiscTextDevice, TextForMoreTracksThanTheDiscHoldsIsCutToTheDisc)
{
    state->insert(ScriptedDisc::uniform(2, 5), titled(QStringLiteral("Long"), 5));
    ASSERT_TRUE(device.open(kDrive));
    ASSERT_NE(device.text(), nullptr);
    EXPECT_EQ(device.text()->tracks.size(), 2u);
    // With the text cut to two tracks, a third one gets the plain numbered name, not "Long 3".
    EXPECT_EQ(trackTitle(device.text(), 3), "Track 3");
}

}  // namespace
