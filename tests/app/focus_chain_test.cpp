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

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a test goes on
// even if activation failed.
Form &shown(Form &form)
{
    EXPECT_TRUE(testing::showActive(form));
    return form;
}

// The toolbar's and M's buttons by their names, the track buttons by their captions.
QString nameOf(Form &form, const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    if (widget == form.Drive1)
        return QStringLiteral("Drive1");
    if (widget == form.x->bar())
        return QStringLiteral("x");
    if (widget == form.Info)
        return QStringLiteral("Info");
    if (auto *button = qobject_cast<const QPushButton *>(widget))
        return button->text();
    return widget->objectName();
}

// What Tab visits from the first toolbar button until it comes back there.
QStringList tabChain(Form &form)
{
    form.Toolbar1->button(1)->setFocus(Qt::TabFocusReason);
    QStringList visited{nameOf(form, form.focusWidget())};
    // The bound ends the walk if Tab never comes back to the first button. The longest expected
    // chain has 21 stops, so 40 steps are enough, and a stray loop shows up as a chain that is too
    // long.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
        if (form.focusWidget() == form.Toolbar1->button(1))
            return visited;
        visited << nameOf(form, form.focusWidget());
    }
    return visited;
}

QStringList expectedChain(int tracks, bool expanded)
{
    QStringList chain{"Reload", "TrackList", "Random", "Drive1"};
    if (tracks > 0)
        chain << "Prev" << "Next" << "Play" << "Pause" << "Stop";
    chain << "Eject";
    // The list is one stop, its first button until another had the focus.
    if (expanded) {
        if (tracks > 0)
            chain << testing::numberedLabel(1);
        if (tracks > 10)
            chain << "x";
    }
    chain << "Info";
    return chain;
}

struct ChainCase {
    const char *name;
    int tracks;
    bool expanded;
};

class TabOrder : public ::testing::TestWithParam<ChainCase> {};

TEST_P(TabOrder, FollowsTheScreenAndSkipsWhatCannotBeSeenOrUsed)
{
    const ChainCase &param = GetParam();
    FormHarness h;
    if (param.tracks > 0)
        h.addDisc("/dev/sr0", numberedDisc(param.tracks));
    else
        h.addEmptyDrive("/dev/sr0");
    Form &form = shown(h.load({"/dev/sr0"}));
    if (param.expanded)
        QTest::mouseClick(form.Toolbar1->button(2), Qt::LeftButton);

    // Joined into one string each, so a failure prints both chains whole.
    EXPECT_EQ(tabChain(form).join(' ').toStdString(), expectedChain(param.tracks, param.expanded).join(' ').toStdString());
}

// The case name becomes part of the test's name, where GoogleTest accepts no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(WindowStates, TabOrder,
                         ::testing::Values(ChainCase{"CompactFourteen", 14, false},
                                           ChainCase{"ExpandedFourteen", 14, true},
                                           ChainCase{"ExpandedFive", 5, true},
                                           ChainCase{"CompactNoDisc", 0, false},
                                           ChainCase{"ExpandedNoDisc", 0, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The arrows move inside the list; Tab leaves it, and Shift+Tab comes back to the button
// that had the focus, the one stop the list keeps.
TEST(TabOrder, TheTrackListIsOneStopThatKeepsTheButtonLastFocused)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(14));
    Form &form = shown(h.load({"/dev/sr0"}));
    QTest::mouseClick(form.Toolbar1->button(2), Qt::LeftButton);
    form.z(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.z(1), Qt::Key_Down);
    QTest::keyClick(form.z(2), Qt::Key_Down);
    QTest::keyClick(form.z(3), Qt::Key_Down);
    ASSERT_EQ(form.focusWidget(), form.z(4));
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(form.z(n)->focusPolicy(), n == 4 ? Qt::StrongFocus : Qt::ClickFocus) << "button " << n;

    QTest::keyClick(form.z(4), Qt::Key_Tab);
    EXPECT_EQ(form.focusWidget(), form.x->bar());
    QTest::keyClick(form.x->bar(), Qt::Key_Backtab);
    EXPECT_EQ(form.focusWidget(), form.z(4));
    // From the transport row, Tab lands there too.
    FormHarness::mediaButtons(form)->button(MediaControl::Button::Eject)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form.focusWidget(), form.z(4));
    // A click elsewhere in the list moves the stop with it.
    QTest::mouseClick(form.z(7), Qt::LeftButton);
    EXPECT_EQ(form.focusWidget(), form.z(7));
    EXPECT_EQ(FormHarness::focusChain(form)->listStop(), 7);
}

TEST(StartFocus, IsOnPlayOrOnEjectWithoutADisc)
{
    FormHarness withDisc;
    withDisc.addDisc("/dev/sr0", numberedDisc(3));
    Form &form = shown(withDisc.load({"/dev/sr0"}));
    EXPECT_EQ(form.focusWidget(), FormHarness::mediaButtons(form)->button(MediaControl::Button::Play));

    FormHarness empty;
    empty.addEmptyDrive("/dev/sr0");
    Form &emptyForm = shown(empty.load({"/dev/sr0"}));
    EXPECT_EQ(emptyForm.focusWidget(), FormHarness::mediaButtons(emptyForm)->button(MediaControl::Button::Eject));
}

TEST(StartFocus, IsOnTheFirstTrackButtonWhenTheWindowOpensExpanded)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(12));
    Form &form = h.load({"/dev/sr0"});
    FormHarness::trackList(form).Toolbar1_ButtonClick(2);
    shown(form);
    EXPECT_EQ(form.focusWidget(), form.z(1));
}

TEST(FocusFollowsTheWindow, CollapsingTakesTheFocusOffAHiddenTrackButton)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(14));
    Form &form = shown(h.load({"/dev/sr0"}));
    QTest::mouseClick(form.Toolbar1->button(2), Qt::LeftButton);
    form.z(4)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(form.focusWidget(), form.z(4));

    FormHarness::trackList(form).Toolbar1_ButtonClick(2);

    EXPECT_EQ(form.focusWidget()->parentWidget(), FormHarness::mediaButtons(form));
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(form.z(n)->focusPolicy(), Qt::NoFocus) << "button " << n;
    EXPECT_EQ(form.x->bar()->focusPolicy(), Qt::NoFocus);
}

TEST(FocusFollowsTheWindow, AReloadOnAShorterDiscLeavesNoFocusOnBlankButtons)
{
    FormHarness h;
    auto drive = h.addDisc("/dev/sr0", numberedDisc(14));
    Form &form = shown(h.load({"/dev/sr0"}));
    QTest::mouseClick(form.Toolbar1->button(2), Qt::LeftButton);
    // The form still lists 14 tracks after the swap; the click on Reload makes it read the new
    // disc.
    drive->insert(numberedDisc(4));
    QTest::mouseClick(form.Toolbar1->button(1), Qt::LeftButton);

    // Buttons 1 to 4 must accept the focus and 5 to 10 refuse it, so both directions are checked
    // in one comparison.
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(form.z(n)->focusPolicy() != Qt::NoFocus, n <= 4) << "button " << n;
}

}  // namespace
}  // namespace rondalin
