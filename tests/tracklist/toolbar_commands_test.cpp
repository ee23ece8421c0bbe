// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "support/event_wait.h"
#include "support/form_harness.h"

namespace rondalin {
namespace {

using testing::FormHarness;
using testing::numberedDisc;
using testing::numberedLabel;

// Sends a real mouse click, so the button's own toggle runs as well as the handler; calling the
// handler directly would miss any disagreement between the two.
void clickToolbar(Form &form, int position)
{
    QTest::mouseClick(form.Toolbar1->button(position), Qt::LeftButton);
}

TEST(TrackListCommand, ExpandsThenCollapsesAndMirrorsTheFlagInTheButton)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(14));
    Form &form = h.load({"/dev/sr0"});
    form.show();
    ASSERT_EQ(h.outerHeight(), h.pixelsY(1485));

    clickToolbar(form, 2);
    EXPECT_EQ(form.state.TrackListFlag(), 1);
    EXPECT_TRUE(form.Toolbar1->isPressed(2));
    EXPECT_EQ(h.outerHeight(), h.pixelsY(5100));
    EXPECT_EQ(form.z(10)->width(), h.pixelsX(1920));
    EXPECT_EQ(form.x->x(), h.pixelsX(1920));
    EXPECT_TRUE(form.z(10)->isVisible());

    clickToolbar(form, 2);
    EXPECT_EQ(form.state.TrackListFlag(), 0);
    EXPECT_FALSE(form.Toolbar1->isPressed(2));
    EXPECT_EQ(h.outerHeight(), h.pixelsY(1485));
}

TEST(TrackListCommand, ThePressedStateFollowsTheFlagWhateverTheButtonDidItself)
{
    FormHarness h;
    Form &form = h.make({});
    form.show();
    // Out of step before the click: the click's own toggle releases it, the handler presses it.
    form.Toolbar1->button(2)->setChecked(true);
    clickToolbar(form, 2);
    EXPECT_EQ(form.state.TrackListFlag(), 1);
    EXPECT_TRUE(form.Toolbar1->isPressed(2));
}

TEST(RandomCommand, SwitchesTheFlagAndTouchesNeitherPlayNorList)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(14));
    Form &form = h.load({"/dev/sr0"});
    form.show();
    form.z(3)->click();
    testing::settle();  // the play starts once the click has been handled
    ASSERT_EQ(form.M->Mode(), kModePlaying);
    const std::int32_t position = form.M->device().positionLsn();
    const int height = form.height();

    for (int expected : {1, 0, 1}) {
        clickToolbar(form, 3);
        EXPECT_EQ(form.state.RandomFlag(), expected);
        EXPECT_EQ(form.Toolbar1->isPressed(3), expected == 1);
        EXPECT_EQ(form.M->Track(), 3);
        EXPECT_EQ(form.M->Mode(), kModePlaying);
        EXPECT_EQ(form.M->device().positionLsn(), position);
        EXPECT_EQ(form.z(1)->text(), numberedLabel(1));
        EXPECT_EQ(form.height(), height);
        EXPECT_FALSE(form.Toolbar1->isPressed(2));
    }
    testing::settle();
    EXPECT_EQ(h.clock().log().starts, 1);
}

TEST(ReloadCommand, RereadsTheDiscNowInTheDrive)
{
    FormHarness h;
    auto drive = h.addDisc("/dev/sr0", numberedDisc(3));
    Form &form = h.load({"/dev/sr0"});
    form.show();
    // Going from 3 to 12 tracks fills button 10, empty until now, and needs the bar, since 12
    // exceeds the ten buttons.
    drive->insert(numberedDisc(12));
    clickToolbar(form, 1);
    EXPECT_EQ(form.z(10)->text(), numberedLabel(10));
    EXPECT_TRUE(form.x->isVisibleTo(&form));
    EXPECT_FALSE(form.Toolbar1->isPressed(1));
}

// The parameter is the TrackListFlag value in force before the disc is removed.
class ReloadEmpty : public ::testing::TestWithParam<int> {};

TEST_P(ReloadEmpty, ShowsNoDiskAndKeepsTheHeight)
{
    const int trackListFlag = GetParam();
    FormHarness h;
    auto drive = h.addDisc("/dev/sr0", numberedDisc(12));
    Form &form = h.load({"/dev/sr0"});
    form.show();
    if (trackListFlag == 1)
        clickToolbar(form, 2);
    const int height = form.height();

    drive->removeDisc();
    clickToolbar(form, 1);

    EXPECT_EQ(form.Info->panelText(1), "No disk");
    EXPECT_EQ(form.height(), height);
    EXPECT_TRUE(form.z(1)->text().isEmpty());
    EXPECT_FALSE(form.x->isVisible());
    EXPECT_EQ(form.Toolbar1->isPressed(2), trackListFlag == 1);
}

INSTANTIATE_TEST_SUITE_P(ToolbarCommands, ReloadEmpty, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param == 1 ? std::string("expanded") : std::string("compact");
                         });

TEST(ToolbarCommands, OtherPositionsDoNothing)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(3));
    Form &form = h.load({"/dev/sr0"});
    const int opens = static_cast<int>(h.openLog().size());
    for (int position : {0, 4, -1}) {
        FormHarness::trackList(form).Toolbar1_ButtonClick(position);
        EXPECT_EQ(form.state.TrackListFlag(), 0);
        EXPECT_EQ(form.state.RandomFlag(), 0);
        EXPECT_EQ(static_cast<int>(h.openLog().size()), opens);
    }
}

}  // namespace
}  // namespace rondalin
