#include "device/media_control.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

#include "disc/packed_time.h"

namespace rondalin {

namespace {

constexpr std::int32_t kLeadInSectors = 150;  // disc addresses count the 2 s before sector 0

struct ButtonInfo {
    const char *name;
    QStyle::StandardPixmap icon;
};

const ButtonInfo kButtonInfo[MediaControl::kButtonCount] = {
    {"Prev", QStyle::SP_MediaSkipBackward}, {"Next", QStyle::SP_MediaSkipForward},
    {"Play", QStyle::SP_MediaPlay},         {"Pause", QStyle::SP_MediaPause},
    {"Stop", QStyle::SP_MediaStop},         {"Eject", QStyle::SP_CustomBase},
};

// The style has no eject symbol: a triangle over a bar, in the button text's colour.
QIcon ejectIcon(const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QPointF triangle[] = {{8, 2}, {14, 9}, {2, 9}};
    painter.drawPolygon(triangle, 3);
    painter.drawRect(QRectF(2, 11, 12, 3));
    return QIcon(pixmap);
}

}  // namespace

MediaControl::MediaControl(DeviceOptions options, QWidget *parent)
    : QWidget(parent), m_device(std::move(options))
{
    createButtons();
    m_statusTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_statusTimer, &QTimer::timeout, this, &MediaControl::onStatusTimer);
    setUpdateInterval(m_updateInterval);
}

MediaControl::~MediaControl() = default;

void MediaControl::createButtons()
{
    for (int i = 0; i < kButtonCount; ++i) {
        auto *b = new QToolButton(this);
        const QString name = QString::fromLatin1(kButtonInfo[i].name);
        b->setIcon(kButtonInfo[i].icon == QStyle::SP_CustomBase
                       ? ejectIcon(palette().color(QPalette::ButtonText))
                       : style()->standardIcon(kButtonInfo[i].icon));
        b->setToolTip(name);
        b->setAccessibleName(name);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAutoRaise(false);
        b->installEventFilter(this);
        const auto which = static_cast<Button>(i);
        connect(b, &QToolButton::clicked, this, [this, which] { press(which); });
        m_buttons[static_cast<std::size_t>(i)] = b;
    }
    setFocusPolicy(Qt::NoFocus);
}

void MediaControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

// The buttons share the control's width evenly, the leftover pixels going to the first ones.
void MediaControl::layoutButtons()
{
    const int w = width();
    const int h = height();
    int x = 0;
    for (int i = 0; i < kButtonCount; ++i) {
        const int bw = w / kButtonCount + (i < w % kButtonCount ? 1 : 0);
        m_buttons[static_cast<std::size_t>(i)]->setGeometry(x, 0, bw, h);
        x += bw;
    }
}

bool MediaControl::eventFilter(QObject *watched, QEvent *event)
{
    auto *b = qobject_cast<QToolButton *>(watched);
    if (!b)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn)
        m_lastFocused = b;
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const auto it = std::find(m_buttons.begin(), m_buttons.end(), b);
    const int index = static_cast<int>(it - m_buttons.begin());
    switch (key->key()) {
    case Qt::Key_Left:
        m_buttons[static_cast<std::size_t>((index + kButtonCount - 1) % kButtonCount)]->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Right:
        m_buttons[static_cast<std::size_t>((index + 1) % kButtonCount)]->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        b->click();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void MediaControl::SetFocus()
{
    (m_lastFocused ? m_lastFocused : button(Button::Play))->setFocus(Qt::OtherFocusReason);
}

bool MediaControl::setCommand(const QString &word)
{
    m_command = word;
    bool ok = false;
    if (word.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0) {
        ok = m_device.open(m_fileName);
        m_fromPending = false;
    } else if (word.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0) {
        m_device.close();
        ok = true;
    } else if (word.compare(QLatin1String("Stop"), Qt::CaseInsensitive) == 0) {
        ok = m_device.stop();
    } else if (word.compare(QLatin1String("Play"), Qt::CaseInsensitive) == 0) {
        ok = playFromRequest();
    } else if (word.compare(QLatin1String("Pause"), Qt::CaseInsensitive) == 0) {
        ok = m_device.pause();
    } else if (word.compare(QLatin1String("Eject"), Qt::CaseInsensitive) == 0) {
        ok = m_device.eject();
    }
    m_error = ok ? 0 : 1;
    return ok;
}

void MediaControl::setFrom(std::uint32_t from)
{
    m_from = from;
    m_fromPending = true;
}

void MediaControl::setTimeFormat(int format)
{
    if (format == kFormatMilliseconds || format == kFormatMsf || format == kFormatFrames
        || format == kFormatTmsf)
        m_timeFormat = format;
}

void MediaControl::setTrack(int track)
{
    m_track = track;
    ++m_trackWrites;
}

void MediaControl::setUpdateInterval(int milliseconds)
{
    m_updateInterval = std::max(milliseconds, 0);
    if (m_updateInterval == 0)
        m_statusTimer.stop();
    else
        m_statusTimer.start(m_updateInterval);
}

void MediaControl::onStatusTimer()
{
    // No status while nothing is there to report on: no device open, or an empty closed drive.
    if (Mode() != kModeNotReady)
        emit StatusUpdate();
}

std::uint32_t MediaControl::Position()
{
    const std::int32_t lsn = m_device.positionLsn();
    switch (m_timeFormat) {
    case kFormatTmsf: {
        const int t = m_device.trackAt(lsn);
        if (t == 0)
            return 0;
        const MsfTime offset = msfFromFrames(lsn - m_device.trackStart(t));
        return packTmsf({static_cast<unsigned>(t), offset.minutes, offset.seconds, offset.frames});
    }
    case kFormatMilliseconds:
        return static_cast<std::uint32_t>(std::max<std::int64_t>(lsn, 0) * 1000 / kFramesPerSecond);
    case kFormatFrames:
        return static_cast<std::uint32_t>(std::max(lsn, 0));
    default:
        return packMsf(msfFromFrames(std::int64_t{lsn} + kLeadInSectors));
    }
}

std::uint32_t MediaControl::encodeLength(std::int32_t sectors) const
{
    switch (m_timeFormat) {
    case kFormatMilliseconds:
        return static_cast<std::uint32_t>(std::int64_t{sectors} * 1000 / kFramesPerSecond);
    case kFormatFrames:
        return static_cast<std::uint32_t>(sectors);
    default:
        return packMsf(msfFromFrames(sectors));
    }
}

std::uint32_t MediaControl::TrackLength() const
{
    if (!m_device.track(m_track))
        return 0;
    return encodeLength(m_device.trackLengthSectors(m_track));
}

// Plays from From when it was written since the last play, else from where the disc stands.
// A From that names no place on the disc fails the command and changes nothing.
bool MediaControl::playFromRequest()
{
    if (!m_fromPending)
        return m_device.play(std::nullopt);
    std::int64_t lsn = 0;
    switch (m_timeFormat) {
    case kFormatTmsf: {
        const TmsfTime from = decodeTmsf(m_from);
        const int t = static_cast<int>(from.track);
        const std::int64_t offset = framesFromMsf({from.minutes, from.seconds, from.frames});
        if (!m_device.track(t) || (offset > 0 && offset >= m_device.trackLengthSectors(t)))
            return false;
        lsn = m_device.trackStart(t) + offset;
        break;
    }
    case kFormatMilliseconds:
        lsn = std::int64_t{m_from} * kFramesPerSecond / 1000;
        break;
    case kFormatFrames:
        lsn = m_from;
        break;
    default:
        lsn = framesFromMsf(decodeMsf(m_from)) - kLeadInSectors;
        break;
    }
    const int tracks = m_device.trackCount();
    if (tracks == 0 || lsn < m_device.trackStart(1)
        || lsn >= m_device.trackStart(tracks) + m_device.trackLengthSectors(tracks))
        return false;
    if (!m_device.play(static_cast<std::int32_t>(lsn)))
        return false;
    m_fromPending = false;
    return true;
}

bool MediaControl::playTrack(int track)
{
    if (!m_device.track(track))
        return false;
    setTrack(track);
    m_fromPending = false;
    return m_device.play(m_device.trackStart(track));
}

void MediaControl::stepForward()
{
    if (m_track + 1 >= 1 && m_track + 1 <= Tracks())
        playTrack(m_track + 1);
}

void MediaControl::stepBack(std::int32_t pressedAtLsn)
{
    constexpr std::int32_t kRestartWindow = 2 * kFramesPerSecond;
    if (m_track <= 1 || m_track > Tracks())
        return;
    if (pressedAtLsn - m_device.trackStart(m_track) < kRestartWindow)
        playTrack(m_track - 1);
}

void MediaControl::press(Button which)
{
    qint16 cancel = 0;
    const unsigned writesBefore = m_trackWrites;
    switch (which) {
    case Button::Prev: {
        const std::int32_t pressedAt = m_device.positionLsn();
        emit PrevClick(cancel);
        if (cancel == 0 && m_trackWrites == writesBefore)
            stepBack(pressedAt);
        break;
    }
    case Button::Next:
        emit NextClick(cancel);
        if (cancel == 0 && m_trackWrites == writesBefore)
            stepForward();
        break;
    case Button::Play:
        setCommand(QStringLiteral("Play"));
        emit PlayCompleted(m_error);
        break;
    case Button::Pause:
        emit PauseClick(cancel);
        if (cancel == 0)
            setCommand(QStringLiteral("Pause"));
        break;
    case Button::Stop:
        setCommand(QStringLiteral("Stop"));
        emit StopCompleted(m_error);
        break;
    case Button::Eject:
        setCommand(QStringLiteral("Eject"));
        break;
    }
}

}  // namespace rondalin
