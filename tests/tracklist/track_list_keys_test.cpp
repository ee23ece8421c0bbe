// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "support/form_harness.h"

namespace rondalin {
namespace {

using testing::FormHarness;
using testing::numberedDisc;
using testing::numberedLabel;

// Looks the focus up again for each press, since the previous key may have moved it to another
// button.
void press(Form &form, Qt::Key key, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(form.focusWidget(), key);
}

// The focused button's index follows from the last two fields: focusedTrack - value + 1. With 2
// and 11 it is button 10.
struct KeyCase {
    const char *name;
    int tracks;
    std::vector<std::pair<Qt::Key, int>> keys;  // each key, pressed so many times
    int value;                                  // the scroll bar's value afterwards
    int focusedTrack;                           // the track whose button has the focus
};

class ListKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ListKeys, MoveThroughEveryTrackAndKeepTheFocusInTheList)
{
    const KeyCase &param = GetParam();
    FormHarness h;
    Form &form = h.listWith(param.tracks);
    for (const auto &[key, times] : param.keys)
        press(form, key, times);

    EXPECT_EQ(form.x->value(), param.value);
    // A disc with fewer than ten tracks fills only that many buttons, so the rest are not
    // compared.
    for (int n = 1; n <= std::min(param.tracks, 10); ++n)
        EXPECT_EQ(form.z(n)->text().toStdString(), numberedLabel(param.value + n - 1).toStdString()) << "button " << n;
    const auto *focused = qobject_cast<const QPushButton *>(form.focusWidget());
    // The cast gives null when the focus is on something other than a push button, so this must
    // stop the test before the text is read.
    ASSERT_NE(focused, nullptr) << "the focus left the track buttons";
    EXPECT_EQ(focused->text().toStdString(), numberedLabel(param.focusedTrack).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Discs, ListKeys,
    ::testing::Values(
        KeyCase{"DownToTheLastButton", 14, {{Qt::Key_Down, 9}}, 1, 10},
        KeyCase{"DownPastTheLastButtonScrollsByOne", 14, {{Qt::Key_Down, 10}}, 2, 11},
        KeyCase{"DownToTheLastTrackAndNoFurther", 14, {{Qt::Key_Down, 20}}, 5, 14},
        KeyCase{"UpPastTheFirstButtonScrollsBack", 14, {{Qt::Key_Down, 13}, {Qt::Key_Up, 10}}, 4, 4},
        KeyCase{"UpAtTheFirstTrackStays", 14, {{Qt::Key_Up, 2}}, 1, 1},
        KeyCase{"EndAndHome", 14, {{Qt::Key_End, 1}}, 5, 14},
        KeyCase{"HomeAfterEnd", 14, {{Qt::Key_End, 1}, {Qt::Key_Home, 1}}, 1, 1},
        KeyCase{"PageDownByTen", 99, {{Qt::Key_Down, 3}, {Qt::Key_PageDown, 2}}, 21, 24},
        KeyCase{"PageDownStopsAtTheEnd", 99, {{Qt::Key_PageDown, 12}}, 90, 99},
        KeyCase{"PageUpByTen", 99, {{Qt::Key_End, 1}, {Qt::Key_PageUp, 3}}, 60, 69},
        KeyCase{"TheNinetyNinthTrackByDown", 99, {{Qt::Key_Down, 98}}, 90, 99},
        KeyCase{"FiveTracksStayOnTheirButtons", 5, {{Qt::Key_Down, 7}}, 1, 5},
        KeyCase{"FiveTracksPageDownGoesToTheLast", 5, {{Qt::Key_PageDown, 1}}, 1, 5},
        // Ten tracks on, as many as the list shows, from any button, and no further than the ends.
        KeyCase{"PageDownFromTheFirstOfTwelveGoesToTheEleventh", 12, {{Qt::Key_PageDown, 1}}, 3, 11},
        KeyCase{"PageDownTwiceFromTheFirstOfTwelveStopsAtTheLast", 12, {{Qt::Key_PageDown, 2}}, 3, 12},
        KeyCase{"PageUpFromTheLastOfTwelveGoesToTheSecond", 12, {{Qt::Key_End, 1}, {Qt::Key_PageUp, 1}}, 1, 2},
        KeyCase{"PageUpTwiceFromTheLastOfTwelveStopsAtTheFirst", 12, {{Qt::Key_End, 1}, {Qt::Key_PageUp, 2}}, 1, 1},
        KeyCase{"PageDownThenUpComesBack", 40, {{Qt::Key_Down, 6}, {Qt::Key_PageDown, 2}, {Qt::Key_PageUp, 2}}, 1, 7},
        KeyCase{"PageDownFromTheSixthOfFourteenGoesToTheLast", 14, {{Qt::Key_Down, 5}, {Qt::Key_PageDown, 1}}, 5, 14}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ListKeys, SpaceOnATrackReachedByKeysPlaysIt)
{
    FormHarness h;
    Form &form = h.listWith(99);
    press(form, Qt::Key_End);
    // Two ups from 99 stay in the window that starts at 90, so Space lands on button 8, which must
    // play track 97 and not 8.
    press(form, Qt::Key_Up, 2);
    press(form, Qt::Key_Space);

    EXPECT_EQ(form.M->Mode(), kModePlaying);
    EXPECT_EQ(form.M->Track(), 97);
    EXPECT_EQ(form.M->device().positionLsn(), form.M->device().trackStart(97));
}

TEST(ListKeys, TheScrollBarTakesTheFocusAndKeepsItWhileItMoves)
{
    FormHarness h;
    Form &form = h.listWith(40);
    form.x->bar()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(form.focusWidget(), form.x->bar());

    press(form, Qt::Key_Down, 3);
    EXPECT_EQ(form.x->value(), 4);
    press(form, Qt::Key_PageDown);
    EXPECT_EQ(form.x->value(), 14);
    press(form, Qt::Key_End);
    // The bar's end is 40 - 10 + 1 = 31.
    EXPECT_EQ(form.x->value(), 31);

    EXPECT_EQ(form.z(10)->text(), numberedLabel(40));
    // A scroll begun elsewhere may hand the keyboard to the transport buttons; one made with the
    // bar's own keys must not.
    EXPECT_EQ(form.focusWidget(), form.x->bar());
}

}  // namespace
}  // namespace rondalin
