// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>

#include "app/check_notes.h"
#include "app/disc_saving.h"
#include "app/plain_tool_tips.h"
#include "app/verification_dialog.h"
#include "app/play_announcer.h"
#include "app/reason_notes.h"
#include "device/drives/designation.h"
#include "widgets/accessible_factory.h"
#include "widgets/fonts.h"
#include "widgets/track_button.h"

namespace rondalin {

namespace {

constexpr int kWindowPointSize = 9;
constexpr int kTrackButtonPointSize = 12;
const QColor kImageMaskColor(192, 192, 192);

struct ToolbarButtonInfo {
    const char *name;
    bool isSwitch;
};
const ToolbarButtonInfo kToolbarButtons[kToolbarButtonCount] = {
    {QT_TRANSLATE_NOOP("rondalin::Toolbar", "Reload"), false},
    {QT_TRANSLATE_NOOP("rondalin::Toolbar", "TrackList"), true},
    {QT_TRANSLATE_NOOP("rondalin::Toolbar", "Random"), true}};

QStringList toolbarImagePaths()
{
    return {QStringLiteral(":/rondalin/reload.png"), QStringLiteral(":/rondalin/tracklist.png"),
            QStringLiteral(":/rondalin/random.png")};
}

}  // namespace

Form::Form(const QStringList &drives, DeviceOptions options, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ImageList1(toolbarImagePaths(), kImageMaskColor),
      discLoading(*this, *this),
      trackList(*this, *this, this),
      transport(*this, *this),
      statusMonitor(*this, *this),
      presenter(*this)
{
    installAccessibleInterfaces();
    installPlainToolTips();
    setWindowTitle(tr("Rondalin"));
    setWindowIcon(QIcon(readPng(QStringLiteral(":/rondalin/rondalin.png"))));
    setFont(gothicFont(kWindowPointSize));
    setFixedSize(pixelsX(kClientWidth), pixelsY(kDesignClientHeight));

    createControls(drives, std::move(options));

    createToolbarButtons();
    x->setPageStep(kTrackButtonCount);
    x->setAccessibleName(tr("Tracks"));
    x->bar()->setAccessibleName(tr("Tracks"));
    Toolbar1->setAccessibleName(tr("Toolbar"));
    mediaButtons->setAccessibleName(tr("Media control"));
    placeControls();
    connectHandlers();
    createShortcuts();
    focusChain = new FocusChain(*this, *this, *mediaButtons, this);
    focusChain->order();
    trackListKeys = new TrackListKeys(*this, this);
    trackListKeys->watch();
    presenter.watch(this, &titles);
    showReasons(*Info, M->device(), titles, this);
    windowMenu = new WindowMenu(titles, this);
    connect(windowMenu, &WindowMenu::openedFromKeyboard, this, [this] { Info->announce(windowMenu->spokenName()); });
    connectChecks();
    connectSaving();
}

void Form::connectSaving()
{
    saving = new DiscSaving(*M, titles, checks, *Info, [this](MediaControl::Button button) { pressMediaButton(button); },
                            this);
    windowMenu->addSaving([this] { return saving->canSave(); });
    connect(windowMenu, &WindowMenu::saveWanted, saving, &DiscSaving::open);
}

// The checks follow the disc in the drive, and have their tap on the device before a play
// asked for reads its first sector.
void Form::connectChecks()
{
    showChecks(*Info, checks, presenter, this);
    windowMenu->addChecks(checks);
    connect(windowMenu, &WindowMenu::verificationWanted, this, [this] { (new VerificationDialog(checks, this))->show(); });
    const auto follow = [this] { checks.follow(M->device()); };
    connect(M, &MediaControl::modeChanged, this, follow);
    connect(M, &MediaControl::StatusUpdate, this, follow);
    connect(&M->device(), &CdAudioDevice::discChanged, this, follow);
    connect(&M->device(), &CdAudioDevice::playRequested, this, follow);
    follow();
}

Form::~Form()
{
    // M goes with the window's children, after the handlers and the presenter; what it
    // reports while it closes must not reach them.
    disconnect(M, nullptr, this, nullptr);
    disconnect(&M->device(), nullptr, this, nullptr);
}

void Form::createControls(const QStringList &drives, DeviceOptions options)
{
    m_enterPresses = new EnterPresses(this);
    Toolbar1 = new Toolbar(this);
    Drive1 = new DriveSelector(drives, Toolbar1);
    M = new MediaControl(std::move(options), this);
    m_stateAdapter = new DeviceStateAdapter(*M, state, this);
    mediaButtons = new MediaButtons(this);
    Info = new StatusBar(this);
    x = new ScrollBar(this);
    createTrackButtons();
}

void Form::createToolbarButtons()
{
    for (int i = 1; i <= kToolbarButtonCount; ++i) {
        const ToolbarButtonInfo &info = kToolbarButtons[i - 1];
        Toolbar1->addButton(info.name, ImageList1.image(i), info.isSwitch);
        m_enterPresses->watch(Toolbar1->button(i));
    }
}

void Form::createTrackButtons()
{
    const QFont font = gothicFont(kTrackButtonPointSize);
    for (int n = 1; n <= kTrackButtonCount; ++n) {
        auto *button = new TrackButton(n == 1 ? QStringLiteral("[00]00:00") : QStringLiteral("Command1"), this);
        button->setFont(font);
        m_enterPresses->watch(button);
        trackButtons[static_cast<std::size_t>(n - 1)] = button;
        m_trackButtonRects[static_cast<std::size_t>(n - 1)] = trackButtonRect(n);
    }
}

void Form::placeControls()
{
    Toolbar1->setGeometry(pixels(kToolbarRect));
    for (int i = 1; i <= Toolbar1->buttonCount(); ++i)
        Toolbar1->button(i)->setGeometry(pixels(toolbarButtonRect(i)));
    Drive1->setGeometry(pixels(kDriveSelectorRect));
    mediaButtons->setGeometry(pixels(kMediaControlRect));
    for (int n = 1; n <= kTrackButtonCount; ++n)
        z(n)->setGeometry(pixels(m_trackButtonRects[static_cast<std::size_t>(n - 1)]));
    x->setGeometry(pixels(m_scrollBarRect));
    dockStatusBar();
    // Docked at the bottom, the status bar covers whatever reaches below the client area's end.
    Info->raise();
}

void Form::dockStatusBar()
{
    const int statusHeight = pixelsY(kStatusBarHeight);
    Info->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

void Form::connectHandlers()
{
    connect(Toolbar1, &Toolbar::ButtonClick, this, [this](int position) {
        trackList.Toolbar1_ButtonClick(position);
        if (position == kReload)
            M->updateStatusNow();
    });
    connect(Drive1, &DriveSelector::changed, this, &Form::Drive1_Change);
    // The buttons and the bar show the state's list, the status bar its line and the transport
    // buttons its mode, whenever they change.
    connect(&state, &PlayerState::changed, this, [this](unsigned aspects) {
        if (aspects & PlayerState::List)
            trackList.showList();
        if (aspects & PlayerState::StatusLine)
            Info->setPanelText(1, state.statusLine());
        if (aspects & PlayerState::Mode)
            mediaButtons->showMode(modeCode(state.mode()));
    });
    connect(x, &ScrollBar::changed, this, [this] { trackList.x_Change(); });
    connect(x, &ScrollBar::scrolling, this, [this] { trackList.x_Scroll(); });
    for (int n = 1; n <= kTrackButtonCount; ++n) {
        const auto index = static_cast<qint16>(n);
        connect(z(n), &QPushButton::clicked, this, [this, index] {
            trackList.z_Click(index);
            showPressNow();
            Info->announceStatusSoon();
        });
        z(n)->installEventFilter(&trackList);
    }

    connect(mediaButtons, &MediaButtons::pressed, this, &Form::pressMediaButton);
    connect(M, &MediaControl::focusRequested, mediaButtons, &MediaButtons::takeFocus);
    connect(M, &MediaControl::PrevClick, this, [this](qint16 &cancel) { transport.M_PrevClick(cancel); });
    connect(M, &MediaControl::NextClick, this, [this](qint16 &cancel) { transport.M_NextClick(cancel); });
    connect(M, &MediaControl::PauseClick, this, [this](qint16 &cancel) { transport.M_PauseClick(cancel); });
    connect(M, &MediaControl::PlayCompleted, this, [this](qint32 error) { transport.M_PlayCompleted(error); });
    connect(M, &MediaControl::StopCompleted, this, [this](qint32 error) { transport.M_StopCompleted(error); });
    // A disc changed, taken out or cut under the player (an image shrunk or removed, a drive
    // pulled out), in any mode: the list follows. Queued: the device is still in the middle of
    // taking the report when it tells.
    connect(M, &MediaControl::discChanged, this, &Form::followDisc, Qt::QueuedConnection);
    connect(M, &MediaControl::StatusUpdate, this, [this] { statusMonitor.M_StatusUpdate(); });
    // A track that begins by itself is followed when it is heard, not at the next status run;
    // the end of a play is followed at once too, so that the next track or the disc's start
    // again comes without waiting for a run.
    // What the player does by itself is told to a screen reader, as a press is: told of a
    // play's end before what follows it is asked for.
    new PlayAnnouncer(M->device(), state, *Info, this);
    connect(&M->device(), &CdAudioDevice::heardTrackChanged, this,
            [this](int track) { statusMonitor.followTrackHeard(track); });
    connect(&M->device(), &CdAudioDevice::playedToEnd, this, [this] { statusMonitor.followPlayEnd(); });
    connect(&M->device(), &CdAudioDevice::wentRound, this, [this] { statusMonitor.followTurn(); });
    changeAnnouncer = new ChangeAnnouncer(*M, *Drive1, *Toolbar1, *Info, this);
}

// The keyboard's media keys press the transport buttons while the window has the focus
// (Ctrl+Q is the window menu's Quit).
void Form::createShortcuts()
{
    using Button = MediaControl::Button;
    const auto onKey = [this](const QKeySequence &keys, auto action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    onKey(QKeySequence(Qt::Key_MediaPlay), [this] { pressMediaButton(Button::Play); });
    onKey(QKeySequence(Qt::Key_MediaPause), [this] { pressMediaButton(Button::Pause); });
    onKey(QKeySequence(Qt::Key_MediaTogglePlayPause),
          [this] { pressMediaButton(M->Mode() == kModePlaying ? Button::Pause : Button::Play); });
    onKey(QKeySequence(Qt::Key_MediaStop), [this] { pressMediaButton(Button::Stop); });
    onKey(QKeySequence(Qt::Key_MediaNext), [this] { pressMediaButton(Button::Next); });
    onKey(QKeySequence(Qt::Key_MediaPrevious), [this] { pressMediaButton(Button::Prev); });
    // The menu key and Shift+F10 open the window's menu wherever the focus is.
    onKey(QKeySequence(Qt::Key_Menu), [this] { windowMenu->popupAtFocus(); });
    onKey(QKeySequence(Qt::SHIFT | Qt::Key_F10), [this] { windowMenu->popupAtFocus(); });
}

void Form::pressMediaButton(MediaControl::Button button)
{
    if (!mediaButtons->button(button)->isEnabled())
        return;
    // A disc image has no tray: the press changes nothing, and the listener is told why
    // rather than hearing the status that goes on.
    const bool noTray = button == MediaControl::Button::Eject && M->device().isOpen() && !M->device().hasTray();
    M->press(button);
    showPressNow();
    if (noTray)
        Info->announce(noTrayText());
    else
        Info->announceStatusSoon();
    emit mediaButtonPressed();
}

QString Form::noTrayText()
{
    return tr("A disc image has no tray");
}

// Through the toolbar's own command, so that its button shows the new state.
void Form::setRandomPlay(bool on)
{
    if (on != (state.RandomFlag() == 1))
        trackList.Toolbar1_ButtonClick(kRandom);
}

// As a track button plays its track, from a place inside it.
bool Form::playFromPlaceInTrack(int track, std::int32_t sectors)
{
    const bool played = playTrackAt(track, sectors);
    showPressNow();
    Info->announceStatusSoon();
    return played;
}

bool Form::playTrack(int track)
{
    return playTrackAt(track, 0);
}

bool Form::playTrackAt(int track, std::int32_t sectors)
{
    // Track is written only when it changes: Prev and Next take their own step when their
    // handler chose no track, and a restart of the selected track is no choice.
    if (M->Track() != track)
        M->setTrack(track);
    // The status line runs while the track plays, also after Pause or Stop had halted it.
    if (M->UpdateInterval() == 0)
        M->setUpdateInterval(MediaControl::kDefaultUpdateInterval);
    return M->playTrackFrom(track, sectors);
}

// Only for a press that left something playing: a click on a blank button starts nothing.
void Form::showPressNow()
{
    if (M->Mode() == kModePlaying)
        M->updateStatusNow();
}

void Form::setVolume(double volume)
{
    M->device().setVolume(volume);
}

void Form::raiseWindow()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// As if the image were a drive picked in the drive box, listed there from now on; what it holds
// plays from its first track, even after Stop, since the user asked for it.
bool Form::openImage(const QString &path)
{
    if (path.isEmpty())
        return false;
    Drive1->selectEntry(Drive1->entryFor(path));
    // The status run that the drive change makes then starts it, even after Stop.
    M->setUpdateInterval(MediaControl::kDefaultUpdateInterval);
    Drive1_Change();
    changeAnnouncer->tellDrivePicked(path);
    return M->Tracks() > 0;
}

void Form::closeWindow()
{
    close();
}

// The track comes from what is heard rather than from Track, which the handlers use as their
// own working value (loading a disc walks it over every track).
NowPlaying Form::nowPlaying() const
{
    const CdAudioDevice &device = M->device();
    NowPlaying now;
    now.mode = modeCode(state.mode());
    now.holdsDisc = modeHoldsDisc(now.mode);
    now.tracks = device.trackCount();
    now.randomPlay = state.RandomFlag() == 1;
    now.discChanges = device.discChanges();
    now.onlineTitleChanges = titles.changes();
    now.volume = device.volume();
    if (now.holdsDisc && now.tracks > 0) {
        // Afresh: the desktop may ask between two status runs, and the place moves on.
        const HeardPlace heard = m_stateAdapter->readHeard();
        now.track = heard.track;
        now.trackLengthSectors = device.trackLengthSectors(heard.track);
        now.sectorsIntoTrack = heard.sectorsIntoTrack;
    }
    return now;
}

TrackNames Form::trackTitles(int track) const
{
    return trackNames(shownDiscText(M->device(), &titles), track);
}

QString Form::trackAddress(int track) const
{
    return modeHoldsDisc(M->Mode()) ? cddaAddress(M->FileName(), track) : QString();
}

// Only beside the titles it belongs to: a disc's own CD-TEXT comes first and has no cover.
QString Form::coverArtFile() const
{
    const DiscText *shown = shownDiscText(M->device(), &titles);
    return shown && shown == titles.text() ? titles.coverFile() : QString();
}

// Whatever may change what the desktop is shown: the player's state (a change of no more than
// the place heard and the line is a status tick), titles found online and the volume.
void Form::watchPlayer(QObject *receiver, std::function<void(Change)> changed)
{
    const auto other = [changed] { changed(Change::Other); };
    connect(&state, &PlayerState::changed, receiver, [changed](unsigned aspects) {
        const unsigned tick = PlayerState::Position | PlayerState::StatusLine;
        changed((aspects & ~tick) == 0 ? Change::StatusTick : Change::Other);
    });
    connect(&titles, &OnlineTitles::changed, receiver, other);
    connect(&M->device(), &CdAudioDevice::volumeChanged, receiver, other);
}

QRect Form::pixels(const TwipsRect &rect) const
{
    return twipsToPixels(rect, logicalDpiX(), logicalDpiY());
}

int Form::pixelsX(int twips) const
{
    return twipsToPixels(twips, logicalDpiX());
}

int Form::pixelsY(int twips) const
{
    return twipsToPixels(twips, logicalDpiY());
}

int Form::measuredDecoration() const
{
    return frameGeometry().height() - geometry().height();
}

void Form::setOuterHeight(int twips)
{
    m_outerHeight = twips;
    m_decorationUsed = measuredDecoration();
    setFixedHeight(clientHeightFor(pixelsY(twips), m_decorationUsed, pixelsY(kFallbackDecorationHeight)));
    dockStatusBar();
}

// A height set before the window manager framed the window was worked out without the frame.
void Form::followFrame()
{
    if (m_outerHeight && measuredDecoration() != m_decorationUsed)
        setOuterHeight(*m_outerHeight);
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followFrame();
    if (!focusWidget())
        focusChain->focusAtStart();
}

void Form::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    followFrame();
}

void Form::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu key can come as a context menu event rather than as the key.
    if (event->reason() == QContextMenuEvent::Keyboard)
        windowMenu->popupAtFocus();
    else
        windowMenu->popup(event->globalPos());
}

void Form::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void Form::Form_Load()
{
    move(0, 0);
    // Every listed drive is a CD drive, the first as much as the others: each is tried in turn.
    for (int i = 0; i < Drive1->entryCount(); ++i) {
        Drive1->selectEntry(i);
        M->setCommand(QStringLiteral("Close"));
        M->setFileName(Drive1->designation());
        M->setCommand(QStringLiteral("Open"));
        if (M->Tracks() > 0)
            break;
    }
    TrackLoad();
}

void Form::Drive1_Change()
{
    M->setFileName(Drive1->designation());
    TrackLoad();
    // The status run starts the new disc now rather than within a second.
    M->updateStatusNow();
}

void Form::Form_Unload()
{
    // A save under way is cancelled and waited for: its temporary file goes, the tracks saved stay.
    saving->stop();
    M->setCommand(QStringLiteral("Stop"));
    M->setCommand(QStringLiteral("Close"));
}

void Form::TrackLoad()
{
    discLoading.TrackLoad();
    focusChain->follow();
}

void Form::TrackClear()
{
    discLoading.TrackClear();
    focusChain->follow();
}

// The disc in the drive changed, went or its tray opened. The status run lists or clears the
// tracks only while it runs, and Pause and Stop halt it: a list left standing then would
// name another disc's tracks, and a click would play the new disc's track under the old
// label. So the list follows the drive here in every mode, as the run would have it. The
// device stands stopped on a new disc: nothing plays that the user did not start, and a
// running status run starts it as it starts any disc it finds stopped.
void Form::followDisc()
{
    if (M->Tracks() == 0) {
        TrackClear();
        rreload();
        state.setStatusLine(StatusBar::tr("No disk"));
        return;
    }
    TrackLoad();
    rreload();
}

void Form::rreload()
{
    applyLayout();
    focusChain->follow();
}

void Form::applyLayout()
{
    const TrackListLayout layout =
        trackListLayout(state.TrackListFlag(), kClientWidth, x->isVisibleTo(this), m_scrollBarRect.width);
    setOuterHeight(layout.outerHeight);
    if (!layout.placement)
        return;
    if (layout.placement->scrollBarLeft) {
        m_scrollBarRect.left = *layout.placement->scrollBarLeft;
        x->setGeometry(pixels(m_scrollBarRect));
    }
    for (int n = 1; n <= kTrackButtonCount; ++n) {
        TwipsRect &rect = m_trackButtonRects[static_cast<std::size_t>(n - 1)];
        rect.width = layout.placement->trackButtonWidth;
        z(n)->setGeometry(pixels(rect));
    }
}

}  // namespace rondalin
