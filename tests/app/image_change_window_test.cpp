// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/form.h"
#include "device/drives/cdio_drive.h"
#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/manual_output.h"

namespace rondalin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A disc image whose bin is cut while it plays: the device finds it at its next look, as it
// finds a drive's disc gone, and the list and the status line say there is no disc; Reload
// after the image is whole again plays it.
TEST(ImageChangeWindow, ABinCutWhilePlayingEmptiesTheListAndReadsNoDisk)
{
    QTemporaryDir dir;
    const fs::path cue = fs::path(dir.path().toStdString()) / "cut.cue";
    DiscImageLayout disc;
    disc.tracks = {{75 * 5, false}, {75 * 5, false}};
    ASSERT_TRUE(writeDiscImage(cue, disc));

    testing::ManualClock clock;
    DeviceOptions options{&CdioDrive::open, clock.factory(), 0ms, {}};
    Form form({QString::fromStdString(cue.string())}, std::move(options));
    form.Form_Load();
    form.show();
    QTest::mouseClick(form.z(2), Qt::LeftButton);
    ASSERT_EQ(form.M->Mode(), kModePlaying);

    fs::resize_file(binPathFor(cue), 10 * 2352);
    form.M->device().checkDrive();
    EXPECT_EQ(form.M->Mode(), kModeNotReady);
    EXPECT_TRUE(testing::spinUntil([&] { return form.Info->panelText(1) == "No disk"; }, 2s));
    EXPECT_TRUE(form.z(1)->text().isEmpty());
    EXPECT_TRUE(form.z(2)->text().isEmpty());
    // Beside it, why: the image that is there no longer passes.
    const QString why = QStringLiteral("The disc image %1 was not taken: its bin ends before one of its tracks starts.")
                            .arg(QString::fromStdString(cue.string()));
    EXPECT_TRUE(testing::spinUntil([&] { return form.Info->noteSentences() == why; }, 2s))
        << form.Info->noteSentences().toStdString();
    EXPECT_EQ(form.Info->toolTip(), why);

    ASSERT_TRUE(writeDiscImage(cue, disc));
    QTest::mouseClick(form.Toolbar1->button(1), Qt::LeftButton);
    EXPECT_EQ(form.z(2)->text(), "[02]00:05");
    EXPECT_EQ(form.M->Tracks(), 2);
}

}  // namespace
}  // namespace rondalin
