// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QPushButton>

#include "disc/packed_time.h"
#include "support/form_harness.h"

namespace rondalin {
namespace {

using testing::FormHarness;
using testing::numberedDisc;
using testing::numberedLabel;
using testing::ScriptedDisc;

struct DiscCase {
    int tracks;
    bool barShown;
    // The number of tracks less 9, the highest first row that still fills ten buttons: 14 tracks
    // give 5, for tracks 5 to 14. Below ten tracks it falls under the minimum, as with 1 - 9 = -8,
    // yet the minimum and value must both stay 1.
    int barMaximum;
};

class DiscSize : public ::testing::TestWithParam<DiscCase> {};

TEST_P(DiscSize, LabelsTheFirstTenButtonsAndSizesTheScrollBar)
{
    const DiscCase &c = GetParam();
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(c.tracks));
    Form &form = h.load({"/dev/sr0"});

    for (int n = 1; n <= 10; ++n) {
        if (n <= c.tracks)
            EXPECT_EQ(form.z(n)->text(), numberedLabel(n)) << "button " << n;
        else
            EXPECT_TRUE(form.z(n)->text().isEmpty()) << "button " << n;
    }
    for (int i = 1; i <= c.tracks; ++i)
        EXPECT_EQ(form.state.TrackLabels().at(i), numberedLabel(i)) << "label " << i;
    EXPECT_TRUE(form.state.TrackLabels().at(0).isEmpty());
    EXPECT_TRUE(form.state.TrackLabels().at(c.tracks + 1).isEmpty());
    EXPECT_EQ(form.x->isVisibleTo(&form), c.barShown);
    EXPECT_EQ(form.x->maximum(), c.barMaximum);
    EXPECT_EQ(form.x->minimum(), 1);
    EXPECT_EQ(form.x->value(), 1);
    EXPECT_EQ(form.M->Track(), 1);
}

INSTANTIATE_TEST_SUITE_P(TrackLoad, DiscSize,
                         ::testing::Values(DiscCase{1, false, -8}, DiscCase{5, false, -4}, DiscCase{10, false, 1},
                                           DiscCase{11, true, 2}, DiscCase{14, true, 5}, DiscCase{99, true, 90}),
                         [](const ::testing::TestParamInfo<DiscCase> &info) {
                             return std::to_string(info.param.tracks) + "_tracks";
                         });

TEST(TrackLoad, LabelsShowWholeMinutesAndSecondsAndNeverRoundFramesUp)
{
    ScriptedDisc disc = numberedDisc(12);
    disc.lengths[0] = 3 * kFramesPerMinute + 7 * kFramesPerSecond + 74;
    disc.lengths[1] = 59 * kFramesPerSecond + 74;
    disc.lengths[11] = 10 * kFramesPerMinute + 45 * kFramesPerSecond;
    FormHarness h;
    h.addDisc("/dev/sr0", disc);
    Form &form = h.load({"/dev/sr0"});

    EXPECT_EQ(form.state.TrackLabels().at(1), "[01]03:07");
    EXPECT_EQ(form.z(1)->text(), "[01]03:07");
    EXPECT_EQ(form.state.TrackLabels().at(2), "[02]00:59");
    EXPECT_EQ(form.state.TrackLabels().at(12), "[12]10:45");
}

TEST(TrackLoad, ASmallerDiscLeavesTheOldLabelsAboveItsLastTrack)
{
    FormHarness h;
    auto drive = h.addDisc("/dev/sr0", numberedDisc(12));
    Form &form = h.load({"/dev/sr0"});
    const QString oldLabel7 = form.state.TrackLabels().at(7);

    ScriptedDisc five;
    for (int i = 1; i <= 5; ++i)
        five.lengths.push_back((120 + i) * kFramesPerSecond);
    drive->insert(five);
    form.TrackLoad();

    EXPECT_EQ(form.state.TrackLabels().at(1), "[01]02:01");
    EXPECT_EQ(form.state.TrackLabels().at(5), "[05]02:05");
    for (int i = 6; i <= 12; ++i)
        EXPECT_EQ(form.state.TrackLabels().at(i), numberedLabel(i)) << "label " << i;
    EXPECT_EQ(form.state.TrackLabels().at(7), oldLabel7);
    for (int n = 6; n <= 10; ++n)
        EXPECT_TRUE(form.z(n)->text().isEmpty()) << "button " << n;
    EXPECT_FALSE(form.x->isVisibleTo(&form));
    EXPECT_EQ(form.x->maximum(), -4);
}

TEST(TrackLoad, AnEmptyDriveShowsNoDiskAndKeepsLabelsAndHeight)
{
    FormHarness h;
    auto drive = h.addDisc("/dev/sr0", numberedDisc(14));
    Form &form = h.load({"/dev/sr0"});
    form.state.setTrackListFlag(1);
    form.rreload();
    const int expandedHeight = form.height();

    drive->removeDisc();
    form.TrackLoad();

    EXPECT_EQ(form.Info->panelText(1), "No disk");
    EXPECT_EQ(form.height(), expandedHeight);
    EXPECT_FALSE(form.x->isVisibleTo(&form));
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(form.z(n)->text().isEmpty()) << "button " << n;
    EXPECT_EQ(form.state.TrackLabels().at(14), numberedLabel(14));
}

TEST(TrackLoad, ReopensTheDeviceStoppedEvenWhilePlaying)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(6));
    Form &form = h.load({"/dev/sr0"});
    form.z(4)->click();
    ASSERT_EQ(form.M->Mode(), kModePlaying);
    // Start-up opens the drive more than once, so only the difference from here on counts.
    const int opensBefore = static_cast<int>(h.openLog().size());

    form.TrackLoad();

    EXPECT_EQ(form.M->Mode(), kModeStopped);
    EXPECT_EQ(form.M->Track(), 1);
    EXPECT_EQ(static_cast<int>(h.openLog().size()), opensBefore + 1);
    EXPECT_FALSE(h.clock().log().running);
}

}  // namespace
}  // namespace rondalin
