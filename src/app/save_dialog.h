// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QDialog>

#include "keep/disc_saver.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace rondalin {

// "Save as FLAC...": first the folder the disc goes into (the one remembered, which the user may
// change) and whether a track that cannot be read exactly is saved anyway; then the save's
// progress (the track, the percent of the disc, the speed and the time left) with Cancel; then
// how it ended and which tracks were kept whole. Not modal: the player's window stays usable.
class SaveDialog : public QDialog {
    Q_OBJECT

public:
    SaveDialog(const QString &folder, QWidget *parent);

    QLineEdit *folderEdit() const { return m_folder; }
    QCheckBox *keepInexactBox() const { return m_keepInexact; }
    QPushButton *saveButton() const { return m_save; }
    // Cancel while saving, Close before and after.
    QPushButton *closeButton() const { return m_close; }
    QString progressText() const;

    // From choosing to saving, and on to the end.
    void showSaving();
    void showProgress(int track, int tracks, std::int64_t sectorsDone, std::int64_t sectorsTotal,
                      double secondsTaken);
    void showEnded(const QString &text);
    bool saving() const { return m_saving; }

    // The words of a save, for the dialog, the status bar's note and a screen reader.
    static QString progressWords(int track, int tracks, int percent, std::optional<double> speed,
                                 std::optional<int> secondsLeft);
    static QString noteMark(int percent);
    static QString noteSentence(int track, int tracks, int percent);
    static QString startedWords(const QString &folder, bool playingPaused);
    // After a track was done with: saved, saved though not exact, or not saved for that.
    // Empty for a track whose save was cut short, which the end tells of.
    static QString trackEndedWords(int number, const KeptTrackResult &result, bool cutShort);
    static QString endWords(const SaveReport &report, const KeptDisc &disc, const QString &folder);
    static QString playingWords();

signals:
    void saveWanted(const QString &folder, bool keepInexact);
    void cancelWanted();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void chooseFolder();
    void growToFit();

    QLabel *m_heading;
    QLineEdit *m_folder;
    QPushButton *m_choose;
    QCheckBox *m_keepInexact;
    QLabel *m_playing;
    QLabel *m_progressText;
    QProgressBar *m_bar;
    QPushButton *m_save;
    QPushButton *m_close;
    bool m_saving = false;
};

}  // namespace rondalin
