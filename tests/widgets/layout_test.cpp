// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "widgets/fonts.h"
#include "widgets/layout.h"
#include "state/track_label_table.h"
#include "widgets/twips.h"

namespace rondalin {
namespace {

TEST(Twips, ConvertAtTheLogicalDpiToTheNearestPixel)
{
    struct Case {
        int twips;
        double dpi;
        int pixels;
    };
    // Pixels are twips * DPI / 1440, rounded: 860 at 96 gives 57.33 and so 57, while 1485 at 144
    // gives 148.5 and so 149.
    const Case cases[] = {
        {15, 96, 1},     {1485, 96, 99},   {5100, 96, 340},  {390, 96, 26},   {860, 96, 57},
        {2175, 96, 145}, {1440, 120, 120}, {1485, 144, 149}, {375, 192, 50},  {0, 96, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi << " DPI";
}

TEST(Twips, ConvertEachEdgeOfARectOnItsOwnAxis)
{
    // The horizontal DPI comes first. Left is 1200 * 96 / 1440 = 80, and top is 50 * 192 / 1440 =
    // 6.67, rounded to 7.
    EXPECT_EQ(twipsToPixels(TwipsRect{1200, 50, 855, 300}, 96, 192), QRect(80, 7, 57, 40));
}

TEST(Layout, TrackButtonsOverlapTheirNeighbourByOnePixelAt96Dpi)
{
    for (int n = 1; n < kTrackButtonCount; ++n) {
        const QRect upper = twipsToPixels(trackButtonRect(n), 96, 96);
        const QRect lower = twipsToPixels(trackButtonRect(n + 1), 96, 96);
        // QRect::bottom() is the last row inside the rectangle, so adding 1 counts the shared
        // rows.
        EXPECT_EQ(upper.bottom() - lower.top() + 1, 1) << "buttons " << n << " and " << n + 1;
    }
    EXPECT_EQ(trackButtonRect(10), (TwipsRect{0, 4100, 1935, 375}));
}

TEST(Layout, PlacesOnlyButtonsThatExist)
{
    for (int index : {-1, 0, 11, 32767}) {
        EXPECT_EQ(trackButtonRect(index), TwipsRect{}) << index;
        EXPECT_EQ(toolbarButtonRect(index), TwipsRect{}) << index;
    }
    // The right edge of the third toolbar button must stay clear of the drive box.
    EXPECT_LT(toolbarButtonRect(3).left + toolbarButtonRect(3).width, kDriveSelectorRect.left);
}

TEST(Layout, TrackListLayoutForEachFlagAndScrollBar)
{
    using Placement = TrackListLayout::Placement;
    struct Case {
        const char *name;
        int flag;
        bool barShown;
        int outerHeight;
        std::optional<Placement> placement;
    };
    // Compact leaves the placement out altogether. Expanded, the bar stands at 1920 and the
    // buttons end there; without a bar its position is absent and the buttons take the 2175 twips.
    const Case cases[] = {
        {"compact, bar shown", 0, true, 1485, std::nullopt},
        {"compact, bar hidden", 0, false, 1485, std::nullopt},
        {"expanded, bar shown", 1, true, 5100, Placement{1920, 1920}},
        {"expanded, bar hidden", 1, false, 5100, Placement{std::nullopt, 2175}},
    };
    for (const Case &c : cases) {
        const TrackListLayout layout = trackListLayout(c.flag, kClientWidth, c.barShown, kScrollBarRect.width);
        EXPECT_EQ(layout.outerHeight, c.outerHeight) << c.name;
        EXPECT_EQ(layout.placement, c.placement) << c.name;
    }
}

TEST(Layout, ClientHeightTakesTheMeasuredFrameElseTheDesignDecoration)
{
    // A measured frame of zero or less counts as not measured, so the design's 26 is taken off: 99
    // - 26 = 73. A positive one wins, as in 340 - 30 = 310, and the result never drops below zero.
    EXPECT_EQ(clientHeightFor(99, 0, 26), 73);
    EXPECT_EQ(clientHeightFor(99, -4, 26), 73);
    EXPECT_EQ(clientHeightFor(340, 30, 26), 310);
    EXPECT_EQ(clientHeightFor(10, 26, 26), 0);
}

TEST(Fonts, PrefersTheDesignFaceThenAJapaneseGothicMonospace)
{
    struct Case {
        const char *name;
        QStringList installed;
        std::optional<QString> picked;
    };
    // The order of preference decides, not the order of the installed list. Names match without
    // regard to case, and the installed spelling is returned.
    const Case cases[] = {
        {"design face", {"VL Gothic", QString::fromUtf8("ＭＳ ゴシック")}, QString::fromUtf8("ＭＳ ゴシック")},
        {"Noto before IPA", {"IPAGothic", "Noto Sans Mono CJK JP"}, QString("Noto Sans Mono CJK JP")},
        {"VL Gothic under its Japanese name", {"DejaVu Sans", QString::fromUtf8("VL ゴシック")},
         QString::fromUtf8("VL ゴシック")},
        {"case of the installed name kept", {"vl gothic"}, QString("vl gothic")},
        {"proportional VL face is not taken", {"VL PGothic", "DejaVu Sans Mono"}, std::nullopt},
        {"nothing installed", {}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pickGothicFamily(c.installed), c.picked) << c.name;
}

TEST(TrackLabelTable, IndicesOutsideTheTableReadEmptyAndTakeNothing)
{
    TrackLabelTable labels;
    // Writes just outside 0 to 99 and far from it must be dropped; the ends are filled afterwards
    // to show that both are usable.
    for (int index : {-1, 100, 255, -32768})
        labels.set(index, "[xx]00:00");
    labels.set(0, "[00]00:01");
    labels.set(99, "[99]00:02");
    EXPECT_EQ(labels.at(0), "[00]00:01");
    EXPECT_EQ(labels.at(99), "[99]00:02");
    for (int index : {-1, 100, 255, -32768})
        EXPECT_TRUE(labels.at(index).isEmpty()) << index;
    EXPECT_TRUE(labels.at(50).isEmpty());
}

}  // namespace
}  // namespace rondalin
