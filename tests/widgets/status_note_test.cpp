// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include "app/reason_notes.h"
#include "disc/plain_text.h"
#include "widgets/fonts.h"
#include "widgets/layout.h"
#include "widgets/status_bar.h"
#include "widgets/accessible_factory.h"
#include "widgets/twips.h"

namespace rondalin {
namespace {

// Before the bar is made: Qt keeps the first interface it makes for an object.
struct AccessibleInterfaces {
    AccessibleInterfaces() { installAccessibleInterfaces(); }
};

// The bar at the window's design width, in its font.
struct DesignBar : ::testing::Test {
    void SetUp() override
    {
        window.setFont(gothicFont(9));
        const int width = twipsToPixels(kClientWidth, window.logicalDpiX());
        const int height = twipsToPixels(kStatusBarHeight, window.logicalDpiY());
        window.resize(width, height);
        bar.setGeometry(0, 0, width, height);
    }

    AccessibleInterfaces interfaces;
    QWidget window;
    StatusBar bar{&window};
};

// Beside each of the program's status texts, the note stands whole inside the bar and never
// over the text: the mark always, its word as far as it fits.
TEST_F(DesignBar, TheNoteStandsBesideEveryStatusTextWithinTheDesignWidth)
{
    const char *texts[] = {"No disk", "Stop", "[01]00:02(00:05)", "[99]99:59(99:59)"};
    const char *marks[] = {"No drive", "Tray open", "Silent", "Not ready"};
    for (const char *text : texts) {
        for (const char *mark : marks) {
            bar.setPanelText(1, QString::fromLatin1(text));
            bar.setNote(StatusBar::NoteFrom::Player, QString::fromLatin1(mark), QStringLiteral("Why."));
            const QRect note = bar.noteRect();
            const int textEnds = bar.panelRect().left() + QFontMetrics(bar.font()).horizontalAdvance(bar.panelText(1));
            EXPECT_FALSE(note.isEmpty()) << text << " / " << mark;
            EXPECT_TRUE(bar.rect().contains(note)) << text << " / " << mark;
            EXPECT_GT(note.left(), textEnds) << text << " / " << mark;
        }
    }
    bar.setNote(StatusBar::NoteFrom::Player, {}, {});
    EXPECT_TRUE(bar.noteRect().isEmpty());
}

// The player's note comes before the titles', in the mark and in what is told; each new one is
// announced once, and a press is followed by what plays alone.
TEST_F(DesignBar, NotesAreToldOnceAndFollowWhatPlays)
{
    bar.setStatusDescription(QStringLiteral("Playing, Song 2"));
    bar.setStatusToolTip(QStringLiteral("Song 2\nSinger 2"));
    bar.setNote(StatusBar::NoteFrom::Titles, QStringLiteral("Titles"), QStringLiteral("Titles found."), false);
    EXPECT_EQ(bar.announcement(), "Titles found.");
    bar.setNote(StatusBar::NoteFrom::Player, QStringLiteral("Silent"), QStringLiteral("No sound server."));
    EXPECT_EQ(bar.announcement(), "No sound server.");
    EXPECT_EQ(bar.noteMark(), "Silent");
    EXPECT_EQ(bar.accessibleDescription(), "Playing, Song 2. No sound server. Titles found.");
    EXPECT_EQ(bar.toolTip(), "Song 2\nSinger 2\nNo sound server. Titles found.");

    // The same note again, as a status run would bring it, is not told again.
    bar.announce(QStringLiteral("Stop"));
    bar.setNote(StatusBar::NoteFrom::Player, QStringLiteral("Silent"), QStringLiteral("No sound server."));
    EXPECT_EQ(bar.announcement(), "Stop");

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(iface, nullptr);
    ASSERT_EQ(iface->childCount(), 3);
    EXPECT_EQ(iface->child(2)->text(QAccessible::Name), "Silent");
    EXPECT_EQ(iface->child(2)->text(QAccessible::Description), "No sound server. Titles found.");

    bar.setNote(StatusBar::NoteFrom::Player, {}, {});
    EXPECT_EQ(bar.noteMark(), "Titles");
    EXPECT_EQ(bar.accessibleDescription(), "Playing, Song 2. Titles found.");
}

// What a name brought never reaches a terminal, a tooltip or a reader as a command: standard
// error and every accessible text are cleaned by the one function.
TEST(PlainText, ControlAndDirectionCharactersOfANameAreQuestionMarks)
{
    EXPECT_EQ(reasonLine(QStringLiteral("There is no CD drive at /dev/\x1b[31msr9\n.")),
              "rondalin: There is no CD drive at /dev/?[31msr9?.");
    const struct {
        const char16_t *raw;
        const char16_t *plain;
    } rows[] = {
        {u"a\x07" u"b\x08" u"c\rd", u"a?b?c?d"},
        {u"\x9b" u"2J csi", u"?2J csi"},
        {u"Il n\u2019y a pas de disque\u202e.", u"Il n\u2019y a pas de disque?."},
        {u"\u2066isolated\u2069 \u200fmark \u200bspace", u"?isolated? ?mark ?space"},
        // The joiners that scripts and emoji are written with stay.
        {u"\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645 \U0001F469\u200d\U0001F4BB", u"\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645 \U0001F469\u200d\U0001F4BB"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(plainText(QString::fromUtf16(row.raw)), QString::fromUtf16(row.plain));
}

}  // namespace
}  // namespace rondalin
