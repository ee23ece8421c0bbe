// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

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
        log = std::make_unique<PaintLog>(&bar);
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    QWidget window;
    StatusBar bar{&window};
    std::unique_ptr<PaintLog> log;
};

}  // namespace

TEST_F(ShownBar, RepaintsOnlyTheCharactersThatChanged)
{
    bar.setPanelText(1, QStringLiteral("Track 01   00:13 / 03:45"));
    settle();
    ASSERT_GT(log->paints, 0);
    const QRect painted = log->painted.boundingRect();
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
    const int afterMinimise = log->paints;
    bar.setPanelText(1, QStringLiteral("Track 01   00:22 / 03:45"));
    settle();
    EXPECT_EQ(log->paints, afterMinimise);

    window.showNormal();
    settle();
    EXPECT_GT(log->paints, afterMinimise) << "the text held back was not drawn";
    EXPECT_EQ(bar.panelText(1), QStringLiteral("Track 01   00:22 / 03:45"));
}
