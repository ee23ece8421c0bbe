// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QPushButton>

#include "support/form_harness.h"

namespace rondalin {
namespace {

using testing::FormHarness;

struct RreloadCase {
    const char *name;
    int flag;
    bool barShown;
    int outerHeight;   // twips
    // Expanded, the buttons get the window's 2175 less 255 for a bar that is shown, 2175 - 255 =
    // 1920, and all 2175 when it is hidden.
    int buttonWidth;   // twips
    int barLeft;       // twips
};

class Rreload : public ::testing::TestWithParam<RreloadCase> {};

TEST_P(Rreload, SetsTheHeightAndFitsTheButtonsBesideTheBar)
{
    const RreloadCase &c = GetParam();
    FormHarness h;
    Form &form = h.make({});
    form.x->setVisible(c.barShown);
    form.state.setTrackListFlag(c.flag);
    form.rreload();

    EXPECT_EQ(h.outerHeight(), h.pixelsY(c.outerHeight));
    EXPECT_EQ(form.width(), h.pixelsX(2175));
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(form.z(n)->width(), h.pixelsX(c.buttonWidth)) << "button " << n;
    EXPECT_EQ(form.x->x(), h.pixelsX(c.barLeft));
    EXPECT_EQ(form.x->width(), h.pixelsX(255));
    // Docked at the bottom whatever the height.
    EXPECT_EQ(form.Info->geometry().bottom(), form.height() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, Rreload,
    ::testing::Values(
        // Compact: only the height changes; the buttons keep their design width.
        RreloadCase{"compact_bar_shown", 0, true, 1485, 1935, 1920},
        RreloadCase{"compact_bar_hidden", 0, false, 1485, 1935, 1920},
        RreloadCase{"expanded_bar_shown", 1, true, 5100, 1920, 1920},
        RreloadCase{"expanded_bar_hidden", 1, false, 5100, 2175, 1920}),
    [](const ::testing::TestParamInfo<RreloadCase> &info) { return std::string(info.param.name); });

TEST(Rreload, CollapsingLeavesTheButtonWidthsOfTheLastExpandedLayout)
{
    FormHarness h;
    Form &form = h.make({});
    form.x->hide();
    form.state.setTrackListFlag(1);
    form.rreload();
    form.state.setTrackListFlag(0);
    form.x->show();
    form.rreload();
    EXPECT_EQ(h.outerHeight(), h.pixelsY(1485));
    EXPECT_EQ(form.z(7)->width(), h.pixelsX(2175));
}

// The compact height is set at start-up, before the window has a frame to measure.
TEST(Rreload, TheOuterHeightHoldsOnceTheWindowIsFramed)
{
    FormHarness h;
    h.addDisc("/dev/sr0", testing::numberedDisc(3));
    Form &form = h.load({"/dev/sr0"});
    form.show();
    EXPECT_EQ(h.outerHeight(), h.pixelsY(1485));
    form.state.setTrackListFlag(1);
    form.rreload();
    EXPECT_EQ(h.outerHeight(), h.pixelsY(5100));
}

}  // namespace
}  // namespace rondalin
