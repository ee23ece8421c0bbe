// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QToolTip>

#include "app/plain_tool_tips.h"
#include "widgets/image_list.h"

// Tooltips in the theme's colours: Qt's light yellow stays on a light window, and gives way to
// the window's own colours on a dark one, where it would glare.

namespace rondalin {
namespace {

QPalette windowPalette(QColor window, QColor text)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

QPalette tipPalette(QColor base, QColor text)
{
    QPalette palette;
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    return palette;
}

TEST(ToolTipPalette, FollowsTheWindowWhereTheTipWouldStandOutOfTheTheme)
{
    const QColor yellow(0xff, 0xff, 0xdc);
    const struct {
        const char *what;
        QPalette application;
        QPalette tip;
        bool kept;
    } rows[] = {
        {"light window, yellow tip", windowPalette(QColor(0xef, 0xef, 0xef), Qt::black), tipPalette(yellow, Qt::black), true},
        {"dark window, yellow tip", windowPalette(QColor(0x2b, 0x2b, 0x2b), Qt::white), tipPalette(yellow, Qt::black), false},
        {"dark window, dark tip", windowPalette(QColor(0x2b, 0x2b, 0x2b), Qt::white), tipPalette(QColor(0x40, 0x40, 0x40), Qt::white), true},
        {"light window, dark tip", windowPalette(QColor(0xef, 0xef, 0xef), Qt::black), tipPalette(QColor(0x30, 0x30, 0x30), Qt::white), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const QPalette shown = toolTipPaletteFor(row.application, row.tip);
        const QColor base = shown.color(QPalette::ToolTipBase);
        const QColor text = shown.color(QPalette::ToolTipText);
        if (row.kept) {
            EXPECT_EQ(base, row.tip.color(QPalette::ToolTipBase));
            continue;
        }
        const QColor window = row.application.color(QPalette::Window);
        EXPECT_EQ(base.lightnessF() < 0.5, window.lightnessF() < 0.5);
        EXPECT_NE(base, window) << "the tip is to stand out from the window";
        EXPECT_EQ(text, row.application.color(QPalette::WindowText));
        EXPECT_GE(contrastRatio(base, text), 4.5);
        EXPECT_EQ(shown.color(QPalette::Window), base);
    }
}

// The application's palette changed while the player runs (a dark theme chosen): the tips follow.
TEST(ToolTipPalette, TheTipsFollowAThemeChangedWhileThePlayerRuns)
{
    installPlainToolTips();
    const QPalette before = QApplication::palette();
    const QPalette tipBefore = QToolTip::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
    dark.setColor(QPalette::ToolTipText, Qt::black);
    QApplication::setPalette(dark);
    EXPECT_LT(QToolTip::palette().color(QPalette::ToolTipBase).lightnessF(), 0.5);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), QColor(Qt::white));
    QApplication::setPalette(before);
    QToolTip::setPalette(tipBefore);
}

}  // namespace
}  // namespace rondalin
