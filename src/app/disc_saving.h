// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include "app/save_dialog.h"
#include "app/save_folder_setting.h"
#include "app/save_run.h"
#include "device/media_control.h"

namespace rondalin {

class CdAudioDevice;
class DiscChecks;
class OnlineTitles;
class StatusBar;

// What is known of the disc in `device` to be saved: its audio tracks, the titles shown for it
// (its CD-TEXT, else those found online, with the cover found for them), its ids and each
// track's check against other rips where it has one.
KeptDisc keptDiscOf(const CdAudioDevice &device, const OnlineTitles &titles, const DiscChecks &checks);

// "Save as FLAC..." for the window: the dialog, the save on its own thread through the drive
// the play reads (the play paused meanwhile, and resumed after), its progress in the status
// bar's note, and a screen reader told of the start, each track done and the end.
class DiscSaving : public QObject {
    Q_OBJECT

public:
    using Press = std::function<void(MediaControl::Button)>;
    DiscSaving(MediaControl &control, OnlineTitles &titles, DiscChecks &checks, StatusBar &bar, Press press,
               QWidget *window, QString settingsFile = SaveFolderSetting::defaultSettingsFile());

    // Whether there is a disc with audio to save, or a save under way to look at.
    bool canSave() const;
    // Opens the dialog: the one under way, else a new one.
    void open();
    // Cancels a save under way and waits for it (the window is closing): its temporary is gone.
    void stop();

    SaveDialog *dialog() const { return m_dialog; }
    SaveRun &run() { return m_run; }

private:
    void start(const QString &folder, bool keepInexact);
    void showProgress();
    void trackEnded(int index);
    void finished();

    MediaControl &m_control;
    OnlineTitles &m_titles;
    DiscChecks &m_checks;
    StatusBar &m_bar;
    Press m_press;
    QWidget *m_window;
    SaveFolderSetting m_setting;
    SaveRun m_run;
    QPointer<SaveDialog> m_dialog;
    QString m_folder;
    int m_track = 0;  // index of the track in hand
    QElapsedTimer m_clock;
    bool m_pausedPlay = false;
};

}  // namespace rondalin
