// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QObject>
#include <QPoint>

class QAction;
class QMenu;
class QWidget;

namespace rondalin {

class DiscChecks;
class OnlineTitles;

// The window's context menu: whether track titles are looked up online (off until the user
// turns it on, a switch with its state), a fresh lookup of the disc in the drive, the checks
// against other rips when the window has them (addChecks), saving the disc as FLAC files (addSaving), what the player is (About: its version, licence and home page) and Quit (Ctrl+Q, wherever the focus
// is). Its items show the titles' state each time it opens; the arrow keys reach every one,
// those that cannot be chosen now too, so that a screen reader reads them as unavailable.
class WindowMenu : public QObject {
    Q_OBJECT

public:
    WindowMenu(OnlineTitles &titles, QWidget *window);

    // Opens the menu at `globalPos`, as for a right click or the menu key.
    void popup(QPoint globalPos);
    // Opens it at the widget that has the focus (Shift+F10), else at the window's corner.
    void popupAtFocus();

    QMenu *menu();
    // What is told when it opens from the keyboard: its name, which says it is a menu.
    QString spokenName() const;
    QAction *lookUpOnline() const { return m_lookUpOnline; }
    QAction *lookAgain() const { return m_lookAgain; }
    // The checks against other rips: their switch, and the Verification window.
    void addChecks(DiscChecks &checks);
    QAction *checkAgainstOtherRips() const { return m_checkAgainstOtherRips; }
    QAction *verification() const { return m_verification; }
    // "Save as FLAC...", which can be chosen while `canSave` says so.
    void addSaving(std::function<bool()> canSave);
    QAction *saveAsFlac() const { return m_saveAsFlac; }
    QAction *about() const { return m_about; }
    QAction *quit() const { return m_quit; }
    // What About shows: the player's name and version, what it does, its licence and home page.
    static QString aboutText();

signals:
    // It was opened from the keyboard: a screen reader is to be told.
    void openedFromKeyboard();
    void verificationWanted();
    void saveWanted();

private:
    void update();

    OnlineTitles &m_titles;
    QWidget *m_window;
    QMenu *m_menu = nullptr;  // made when first opened
    QAction *m_lookUpOnline;
    QAction *m_lookAgain;
    DiscChecks *m_checks = nullptr;
    QAction *m_checkAgainstOtherRips = nullptr;
    QAction *m_verification = nullptr;
    std::function<bool()> m_canSave;
    QAction *m_saveAsFlac = nullptr;
    QAction *m_about;
    QAction *m_quit;
    QAction *m_aboutSeparator = nullptr;  // before About; what is added later goes above it
};

}  // namespace rondalin
