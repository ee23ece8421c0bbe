// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/form_harness.h"

#include <chrono>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "widgets/layout.h"
#include "disc/labels.h"
#include "disc/packed_time.h"

namespace rondalin::testing {

ScriptedDisc numberedDisc(int tracks)
{
    ScriptedDisc disc;
    for (int i = 1; i <= tracks; ++i)
        disc.lengths.push_back((60 + i) * kFramesPerSecond);
    return disc;
}

QString numberedLabel(int track)
{
    // Has to follow the lengths numberedDisc() gives: track 65 lasts 125 seconds, split into 2
    // minutes and 5 seconds.
    const auto seconds = static_cast<unsigned>(60 + track);
    return trackLabel(static_cast<unsigned>(track), seconds / 60, seconds % 60);
}

bool showActive(Form &form)
{
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

FormHarness::~FormHarness() = default;

Form &FormHarness::loadNumbered(int tracks)
{
    addDisc(QStringLiteral("/dev/sr0"), numberedDisc(tracks));
    return load({QStringLiteral("/dev/sr0")});
}

Form &FormHarness::activeWith(int tracks)
{
    Form &form = loadNumbered(tracks);
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value; the test is
    // marked failed but runs on.
    EXPECT_TRUE(showActive(form)) << "the window never became active";
    return form;
}

Form &FormHarness::expandedWith(int tracks)
{
    Form &form = loadNumbered(tracks);
    form.show();
    QTest::mouseClick(form.Toolbar1->button(kTrackList), Qt::LeftButton);
    return form;
}

Form &FormHarness::listWith(int tracks)
{
    Form &form = activeWith(tracks);
    QTest::mouseClick(form.Toolbar1->button(kTrackList), Qt::LeftButton);
    form.z(1)->setFocus(Qt::TabFocusReason);
    return form;
}

std::shared_ptr<ScriptedDriveState> FormHarness::addEmptyDrive(const QString &designation)
{
    return m_drives.add(designation);
}

std::shared_ptr<ScriptedDriveState> FormHarness::addDisc(const QString &designation, ScriptedDisc disc,
                                                     std::optional<DiscText> text)
{
    auto state = m_drives.add(designation);
    state->insert(std::move(disc), std::move(text));
    return state;
}

Form &FormHarness::make(const QStringList &listed)
{
    DeviceOptions options;
    // The window gets its drives and output from members declared before m_form, which are
    // therefore destroyed after it.
    options.opener = m_drives.opener();
    options.outputFactory = m_clock.factory();
    options.watchInterval = std::chrono::milliseconds(0);
    m_form = std::make_unique<Form>(listed, std::move(options));
    return *m_form;
}

Form &FormHarness::load(const QStringList &listed)
{
    make(listed).Form_Load();
    return *m_form;
}

void FormHarness::playTrack(int track, int secondsIn)
{
    Form &F = *m_form;
    if (track < F.state.firstShown() || track >= F.state.firstShown() + kTrackButtonCount)
        F.state.setFirstShown(track);
    const std::optional<int> button = [&]() -> std::optional<int> {
        for (int n = 1; n <= kTrackButtonCount; ++n) {
            if (F.state.trackOnButton(n) == track)
                return n;
        }
        return std::nullopt;
    }();
    ASSERT_TRUE(button) << "track " << track << " is on no button";
    QTest::mouseClick(F.z(*button), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    m_clock.advanceSectors(std::int64_t{secondsIn} * kFramesPerSecond);
}

QString FormHarness::status() const
{
    return m_form->Info->panelText(1);
}

int FormHarness::heardTrack() const
{
    const int mode = m_form->M->Mode();
    return mode == kModePlaying || mode == kModePaused ? m_form->M->heard().track : 0;
}

int FormHarness::pixelsX(int twips) const
{
    return twipsToPixels(twips, m_form->logicalDpiX());
}

int FormHarness::pixelsY(int twips) const
{
    return twipsToPixels(twips, m_form->logicalDpiY());
}

int FormHarness::outerHeight() const
{
    const int frame = m_form->frameGeometry().height();
    // A frame no taller than the window means none was reported: 328 around 300 is returned as it
    // is, while 300 around 300 gets the fallback decoration added.
    return frame > m_form->height() ? frame : m_form->height() + pixelsY(kFallbackDecorationHeight);
}

}  // namespace rondalin::testing
