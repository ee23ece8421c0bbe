// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "app/form.h"
#include "support/manual_output.h"
#include "support/scripted_drive.h"

namespace rondalin::testing {

// A disc whose track i lasts 60 + i seconds, so that every label differs: track 7 is [07]01:07.
ScriptedDisc numberedDisc(int tracks);
QString numberedLabel(int track);

// Shows the window and waits until it is active, as the user finds it: the keyboard goes
// where Qt sends it. False when it never became active.
[[nodiscard]] bool showActive(Form &form);

// The main window over scripted drives and a manual clock: no watch thread, no sound card.
// Drives are added first; the window is made once they are all there.
class FormHarness {
public:
    ~FormHarness();

    // A drive that is there but holds no disc.
    std::shared_ptr<ScriptedDriveState> addEmptyDrive(const QString &designation);
    std::shared_ptr<ScriptedDriveState> addDisc(const QString &designation, ScriptedDisc disc,
                                                std::optional<DiscText> text = std::nullopt);

    // Makes the window with Drive1 listing `listed`, without running Form_Load.
    Form &make(const QStringList &listed);
    // Makes the window and runs Form_Load.
    Form &load(const QStringList &listed);

    // The window loaded with a numberedDisc of `tracks` in /dev/sr0, the only drive listed.
    Form &loadNumbered(int tracks);
    // The same, shown and active (a test fails when it never becomes active), so that keys
    // go where Qt sends them.
    Form &activeWith(int tracks);
    // The same, shown and expanded by a click on TrackList, as the user sees the list.
    Form &expandedWith(int tracks);
    // The window shown and active, expanded, with the focus on the first track button.
    Form &listWith(int tracks);

    // Plays `track` as the user does, by a click on its button (the list moved to show it
    // first), then lets `secondsIn` of it be heard.
    void playTrack(int track, int secondsIn = 0);
    // The window's status line as it reads now.
    QString status() const;
    // The track being heard, 0 when none.
    int heardTrack() const;

    Form &form() { return *m_form; }
    // What a window keeps to itself, for the tests that look at it directly.
    static MediaButtons *mediaButtons(Form &form) { return form.mediaButtons; }
    static WindowMenu *windowMenu(Form &form) { return form.windowMenu; }
    static TrackListHandlers &trackList(Form &form) { return form.trackList; }
    static StatusMonitor &statusMonitor(Form &form) { return form.statusMonitor; }
    static OnlineTitles &titles(Form &form) { return form.titles; }
    static DiscChecks &checks(Form &form) { return form.checks; }
    static DiscSaving *saving(Form &form) { return form.saving; }
    static const ImageList &imageList(Form &form) { return form.ImageList1; }
    static FocusChain *focusChain(Form &form) { return form.focusChain; }
    ManualClock &clock() { return m_clock; }
    const QStringList &openLog() const { return m_drives.openLog(); }

    // Pixels of a design length on the window's screen.
    int pixelsX(int twips) const;
    int pixelsY(int twips) const;
    // The window's height with title bar and border: as the window manager frames it, or with
    // the design's decoration where no frame is reported.
    int outerHeight() const;

private:
    ScriptedDrives m_drives;
    ManualClock m_clock;
    std::unique_ptr<Form> m_form;
};

}  // namespace rondalin::testing
