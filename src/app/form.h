#pragma once

#include <array>
#include <optional>

#include <QStringList>
#include <QWidget>

#include "app/drive_selector.h"
#include "app/image_list.h"
#include "app/layout.h"
#include "app/scroll_bar.h"
#include "app/status_bar.h"
#include "app/toolbar.h"
#include "app/track_label_table.h"
#include "device/media_control.h"

class QPushButton;

namespace rondalin {

// The main window F. Its controls and window-level state are public members under the names
// the handlers are written against, so every handler reads as a plain sequence of steps on
// them; the controls are owned by the window as their Qt parent. Handlers of other subsystems
// are members too, defined in their own folders (src/tracklist, src/playback).
class Form : public QWidget {
    Q_OBJECT

public:
    // `drives` is what Drive1 lists; `options` reach the CD audio device under M.
    Form(const QStringList &drives, DeviceOptions options, QWidget *parent = nullptr);
    ~Form() override;

    // Start-up, to be run once before the window is first shown: the window goes to the
    // screen's top-left corner, the drives are probed for a disc, and the disc is loaded.
    void Form_Load();
    // Shut-down, run when the window closes; the window stays open when `cancel` comes back non-zero.
    void Form_Unload(qint16 &cancel);
    // The user picked another drive.
    void Drive1_Change();
    // Applies the compact or the expanded layout, as TrackListFlag says.
    void rreload();

    // Reopens the device on M's FileName and lists the disc's tracks (src/app/track_load.cpp).
    void TrackLoad();
    // Blanks the ten track buttons and hides the scroll bar.
    void TrackClear();

    // The toolbar button at `position` (1 to 3) was clicked (src/tracklist/toolbar_commands.cpp).
    void Toolbar1_ButtonClick(int position);

    // Scrolling and track buttons (src/tracklist/track_buttons.cpp).
    void x_Change();
    void x_Scroll();
    void z_Click(qint16 index);

    // The media control's transport buttons (src/playback/transport_handlers.cpp).
    void M_PrevClick(qint16 &Cancel);
    void M_NextClick(qint16 &Cancel);
    void M_PauseClick(qint16 &Cancel);
    void M_PlayCompleted(qint32 Errorcode);
    void M_StopCompleted(qint32 Errorcode);
    // Once a second while the disc is watched (src/playback/status_monitor.cpp).
    void M_StatusUpdate();

    // Track button `index`, 1 to 10; null for any other index.
    QPushButton *z(int index) const;

    ImageList ImageList1;
    Toolbar *const Toolbar1;
    DriveSelector *const Drive1;
    MediaControl *const M;
    StatusBar *const Info;
    ScrollBar *const x;

    TrackLabelTable TrackLabels;
    int RandomFlag = 0;
    int TrackListFlag = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createToolbarButtons();
    void createTrackButtons();
    void placeControls();
    void connectHandlers();
    void connectPlaybackHandlers();
    void setOuterHeight(int twips);
    int measuredDecoration() const;
    void followFrame();
    void dockStatusBar();

    QRect pixels(const TwipsRect &rect) const;
    int pixelsX(int twips) const;
    int pixelsY(int twips) const;

    std::array<QPushButton *, kTrackButtonCount> m_trackButtons{};
    std::array<TwipsRect, kTrackButtonCount> m_trackButtonRects{};
    TwipsRect m_scrollBarRect = kScrollBarRect;
    // The outer height last set, and the frame height it was worked out with: the frame is
    // known only once the window manager has framed the window.
    std::optional<int> m_outerHeight;
    int m_decorationUsed = 0;
};

}  // namespace rondalin
