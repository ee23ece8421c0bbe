// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>

#include <QStringList>
#include <QWidget>

#include "widgets/form_controls.h"
#include "widgets/image_list.h"
#include "device/media_control.h"
#include "app/device_state_adapter.h"
#include "app/change_announcer.h"
#include "app/disc_loading.h"
#include "app/focus_chain.h"
#include "desktop/player_window.h"
#include "app/window_menu.h"
#include "playback/status_monitor.h"
#include "playback/transport_handlers.h"
#include "checks/disc_checks.h"
#include "titles/online_titles.h"
#include "widgets/enter_presses.h"
#include "tracklist/track_list_handlers.h"
#include "tracklist/track_presenter.h"
#include "tracklist/track_list_keys.h"

namespace rondalin {

class DiscSaving;

namespace testing {
class FormHarness;
}

// The main window F. It owns every control and the window-level state (FormControls, under
// the names the handlers are written against), runs start-up, shut-down and the layout pass,
// and wires the controls' events to the handlers of the track list and of playback. The
// desktop service sees it only as a PlayerWindow.
class Form : public QWidget, public FormControls, public FormProcedures, public PlayerWindow {
    Q_OBJECT

public:
    // `drives` is what Drive1 lists; `options` reach the CD audio device under M.
    Form(const QStringList &drives, DeviceOptions options, QWidget *parent = nullptr);
    ~Form() override;

    // Start-up, to be run once before the window is first shown: the window goes to the
    // screen's top-left corner, the drives are probed for a disc, and the disc is loaded.
    void Form_Load();
    // Shut-down, run when the window closes.
    void Form_Unload();
    // The user picked another drive.
    void Drive1_Change();

    void rreload() override;
    void TrackLoad() override;
    void TrackClear() override;
    bool playTrack(int track) override;

    // What a click on a transport button does: nothing while the button cannot be pressed
    // (no disc), else the button's event and the action it takes by itself. For the clicks,
    // the keyboard and the desktop alike.
    void pressMediaButton(MediaControl::Button button) override;
    // What is told when Eject is pressed on what has no tray, a disc image.
    static QString noTrayText();

    // What the desktop service may ask of the window.
    void setRandomPlay(bool on) override;
    bool playFromPlaceInTrack(int track, std::int32_t sectors) override;
    void setVolume(double volume) override;
    void raiseWindow() override;
    bool openImage(const QString &path) override;
    void closeWindow() override;
    NowPlaying nowPlaying() const override;
    TrackNames trackTitles(int track) const override;
    QString trackAddress(int track) const override;
    QString coverArtFile() const override;
    void watchPlayer(QObject *receiver, std::function<void(Change)> changed) override;

    // The scroll bar, not QWidget::x().
    using FormControls::x;


signals:
    // A transport button was pressed, by whatever means (a click, a key, the desktop).
    void mediaButtonPressed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // The tests reach what the window keeps to itself through their harness alone.
    friend class testing::FormHarness;

    ImageList ImageList1;
    // The row of transport buttons that shows M.
    MediaButtons *mediaButtons = nullptr;

    DiscLoading discLoading;
    TrackListHandlers trackList;
    TransportHandlers transport;
    StatusMonitor statusMonitor;
    // Titles looked up online for a disc without CD-TEXT, when the user asks for them.
    OnlineTitles titles;
    // Every track checked against other rips as it is heard, when the user asks for it.
    DiscChecks checks;
    // Titles and the track being heard on the buttons and the status bar, after every event
    // that may change them.
    TrackPresenter presenter;
    FocusChain *focusChain = nullptr;
    TrackListKeys *trackListKeys = nullptr;
    // The window's context menu: right click, the menu key or Shift+F10.
    WindowMenu *windowMenu = nullptr;
    // Tells a screen reader of a drive picked, Reload, a disc put in and a tray closed.
    ChangeAnnouncer *changeAnnouncer = nullptr;
    // "Save as FLAC..." from the window menu, and the save under way.
    DiscSaving *saving = nullptr;

    void createControls(const QStringList &drives, DeviceOptions options);
    void createToolbarButtons();
    void createTrackButtons();
    void placeControls();
    void connectHandlers();
    void connectChecks();
    void connectSaving();
    void createShortcuts();
    void followDisc();
    void applyLayout();
    void setOuterHeight(int twips);
    int measuredDecoration() const;
    void followFrame();
    void dockStatusBar();

    // Track `track` from `sectors` into it: the one way a play of a chosen track is asked for.
    bool playTrackAt(int track, std::int32_t sectors);
    // After a press or a pick: the status line shows what it started at once, not at the next run.
    void showPressNow();

    QRect pixels(const TwipsRect &rect) const;
    int pixelsX(int twips) const;
    int pixelsY(int twips) const;

    // Writes the player's state from the device; made with M, before any handler is wired.
    DeviceStateAdapter *m_stateAdapter = nullptr;
    EnterPresses *m_enterPresses = nullptr;
    std::array<TwipsRect, kTrackButtonCount> m_trackButtonRects{};
    TwipsRect m_scrollBarRect = kScrollBarRect;
    // The outer height last set, and the frame height it was worked out with: the frame is
    // known only once the window manager has framed the window.
    std::optional<int> m_outerHeight;
    int m_decorationUsed = 0;
};

}  // namespace rondalin
