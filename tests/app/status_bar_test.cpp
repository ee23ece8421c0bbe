// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <qdrawutil.h>

#include "widgets/status_bar.h"

using namespace rondalin;

namespace {

// Notes every region the bar paints.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget *watched) { watched->installEventFilter(this); }

    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        // Returning false passes the event on, so the bar still draws itself while being watched.
        return false;
    }
};

struct ShownBar : ::testing::Test {
    void SetUp() override
    {
        window.resize(400, 40);
        bar.setGeometry(0, 20, 400, 20);
        bar.setPanelText(1, QStringLiteral("Track 01   00:12 / 03:45"));
        window.show();
        settle();
        // Made after the window has settled; otherwise the first full paint would count in every
        // test.
        log = std::make_unique<PaintLog>(&bar);
    }

    static void settle()
    {
        // Several rounds, because handling one event can post another, such as a paint after a
        // show.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    QWidget window;
    StatusBar bar{&window};
    // Declared after the bar, so the filter is destroyed before the widget it watches.
    std::unique_ptr<PaintLog> log;
};

}  // namespace

TEST_F(ShownBar, RepaintsOnlyTheCharactersThatChanged)
{
    bar.setPanelText(1, QStringLiteral("Track 01   00:13 / 03:45"));
    settle();
    ASSERT_GT(log->paints, 0);
    const QRect painted = log->painted.boundingRect();
    // Only the 2 of 00:12 becomes a 3. On a bar 400 px wide, the painted box must be narrower than
    // 133 px and start beyond 50 px.
    EXPECT_LT(painted.width(), bar.width() / 3) << "painted " << painted.width() << " of " << bar.width() << " px";
    EXPECT_GT(painted.left(), bar.width() / 8) << "the unchanged start was painted again";
    EXPECT_EQ(bar.panelText(1), QStringLiteral("Track 01   00:13 / 03:45"));
}

TEST_F(ShownBar, TheSameTextPaintsNothing)
{
    bar.setPanelText(1, QStringLiteral("Track 01   00:12 / 03:45"));
    settle();
    EXPECT_EQ(log->paints, 0);
}

TEST_F(ShownBar, NothingWhileTheWindowIsHiddenOrMinimisedAndTheLatestOnceSeen)
{
    window.hide();
    settle();
    bar.setPanelText(1, QStringLiteral("Track 01   00:20 / 03:45"));
    bar.setPanelText(1, QStringLiteral("Track 01   00:21 / 03:45"));
    settle();
    EXPECT_EQ(log->paints, 0);
    EXPECT_EQ(bar.panelText(1), QStringLiteral("Track 01   00:21 / 03:45"));

    window.showMinimized();
    settle();
    // Minimising may paint by itself, so later counts are compared with this one and not with
    // zero.
    const int afterMinimise = log->paints;
    bar.setPanelText(1, QStringLiteral("Track 01   00:22 / 03:45"));
    settle();
    EXPECT_EQ(log->paints, afterMinimise);

    window.showNormal();
    settle();
    EXPECT_GT(log->paints, afterMinimise) << "the text held back was not drawn";
    EXPECT_EQ(bar.panelText(1), QStringLiteral("Track 01   00:22 / 03:45"));
}

namespace {

struct Change {
    const char *family;
    const char *before;
    const char *after;
};

// Fixed-pitch digits as the status line has them, and proportional text with kerned pairs and
// ligatures, where a character's place depends on its neighbours.
const Change kChanges[] = {
    {"DejaVu Sans Mono", "[07]00:01(04:12)", "[07]00:02(04:12)"},
    {"DejaVu Sans Mono", "[07]00:59(04:12)", "[07]01:00(04:12)"},
    {"DejaVu Sans", "[07]04:12(04:12)", "[08]00:00(03:30)"},
    {"DejaVu Sans", "[09]00:19(02:01)", "[09]00:20(02:01)"},
    {"DejaVu Sans", "Stop", "[01]00:00(03:00)"},
    {"DejaVu Serif", "[01]00:00(03:00)", "No disk"},
    {"DejaVu Serif", "AVAWAY T.", "AVAWAY To"},
    {"DejaVu Serif", "office", "offic"},
    {"DejaVu Sans", "Track 01   00:12", "Track 01   00:1"},
    {"DejaVu Sans", "", "[01]00:00(03:00)"},
};

QImage drawn(StatusBar &bar)
{
    return bar.grab().toImage();
}

}  // namespace

// What the screen shows after a change is the old drawing outside the repainted area and the
// new one inside it: every pixel that differs must lie inside.
TEST_F(ShownBar, TheRepaintedAreaCoversEveryChangedPixel)
{
    for (const Change &change : kChanges) {
        SCOPED_TRACE(std::string(change.family) + ": \"" + change.before + "\" to \"" + change.after + "\"");
        bar.setFont(QFont(QString::fromLatin1(change.family), 10));
        bar.setPanelText(1, QString::fromLatin1(change.before));
        settle();
        const QImage before = drawn(bar);
        log = std::make_unique<PaintLog>(&bar);
        bar.setPanelText(1, QString::fromLatin1(change.after));
        settle();
        const QRegion repainted = log->painted;
        log.reset();
        const QImage after = drawn(bar);
        ASSERT_EQ(before.size(), after.size());
        int missed = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (before.pixel(x, y) != after.pixel(x, y) && !repainted.contains(QPoint(x, y)))
                    ++missed;
            }
        }
        EXPECT_EQ(missed, 0) << "changed pixels left unpainted; repainted " << repainted.boundingRect().x() << "+"
                             << repainted.boundingRect().width();
    }
}

// The bar lays its text out itself; it must land exactly where a plain drawText puts it.
TEST(StatusBarText, IsDrawnAsDrawTextDrawsIt)
{
    for (const Change &change : kChanges) {
        SCOPED_TRACE(std::string(change.family) + ": \"" + change.after + "\"");
        StatusBar bar;
        bar.setFont(QFont(QString::fromLatin1(change.family), 9));
        bar.resize(300, 21);
        const QString text = QString::fromLatin1(change.after);
        bar.setPanelText(1, text);
        const QImage got = drawn(bar);
        QImage want(got.size(), got.format());
        want.fill(bar.palette().color(QPalette::Window));
        QPainter painter(&want);
        painter.setFont(bar.font());
        qDrawShadePanel(&painter, bar.panelRect(), bar.palette(), true, 1);
        // Inside the panel's frame and a label's indent.
        const QRect inside = bar.panelRect().adjusted(3, 1, -1, -1);
        painter.setClipRect(inside);
        painter.setPen(bar.palette().color(QPalette::WindowText));
        painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter.end();
        EXPECT_TRUE(got == want);
    }
}
