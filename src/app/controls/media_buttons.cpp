/*
 * Builds a row of disc-player buttons that reports presses and shows a mode, without deciding that
 * mode itself. A click goes out as the pressed signal, and showMode brings the mode in, setting
 * which buttons are enabled and which look pushed in. Keys reach the row through an event filter
 * on the buttons, which also remembers the last one focused so that takeFocus can return there.
 */
#include "app/controls/media_buttons.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

namespace rondalin {

namespace {

struct ButtonInfo {
    const char *name;
    QStyle::StandardPixmap icon;
};

// The order here must be that of Button, because the constructor casts the table index straight to
// it. SP_CustomBase is only a marker: the constructor draws the eject icon in its place and never
// asks the style for it.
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

MediaButtons::MediaButtons(QWidget *parent) : QWidget(parent)
{
    for (int i = 0; i < MediaControl::kButtonCount; ++i) {
        auto *b = new QToolButton(this);
        const QString name = QString::fromLatin1(kButtonInfo[i].name);
        b->setIcon(kButtonInfo[i].icon == QStyle::SP_CustomBase
                       ? ejectIcon(palette().color(QPalette::ButtonText))
                       : style()->standardIcon(kButtonInfo[i].icon));
        b->setToolTip(name);
        b->setAccessibleName(name);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::StrongFocus);
        const auto which = static_cast<Button>(i);
        // Prev and Next are never shown pressed: a reader should not call them switches.
        b->setCheckable(which != Button::Prev && which != Button::Next);
        b->installEventFilter(this);
        connect(b, &QToolButton::clicked, this, [this, which] {
            // The signal goes first, so a directly connected slot that calls showMode has already
            // updated m_mode when the line below reapplies it. If nobody changes the mode, the
            // click's own toggle is undone.
            emit pressed(which);
            // A click toggles the button by itself; what it shows is the mode's to say.
            showMode(m_mode);
        });
        m_buttons[static_cast<std::size_t>(i)] = b;
    }
    setFocusPolicy(Qt::NoFocus);
    // Must come after the loop, since it reaches into buttons the loop creates.
    showMode(m_mode);
}

void MediaButtons::showMode(int mode)
{
    m_mode = mode;
    const bool hasDisc = mode == kModeStopped || mode == kModePlaying || mode == kModePaused;
    // Eject is left out and so stays enabled in every mode, which takeFocus relies on as its last
    // resort.
    for (Button which : {Button::Prev, Button::Next, Button::Play, Button::Pause, Button::Stop})
        button(which)->setEnabled(hasDisc);
    button(Button::Play)->setChecked(mode == kModePlaying);
    button(Button::Pause)->setChecked(mode == kModePaused);
    button(Button::Stop)->setChecked(mode == kModeStopped);
    button(Button::Eject)->setChecked(mode == kModeOpen);
}

void MediaButtons::takeFocus()
{
    QToolButton *target = m_lastFocused && m_lastFocused->isEnabled() ? m_lastFocused : button(Button::Play);
    if (!target->isEnabled())
        target = button(Button::Eject);
    target->setFocus(Qt::OtherFocusReason);
}

void MediaButtons::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

// The buttons share the width evenly, the leftover pixels going to the first ones.
void MediaButtons::layoutButtons()
{
    const int count = MediaControl::kButtonCount;
    int x = 0;
    for (int i = 0; i < count; ++i) {
        // With six buttons in 200 pixels, 200 / 6 is 33 with 2 left over: the first two get 34,
        // the other four 33, and the row fills exactly.
        const int bw = width() / count + (i < width() % count ? 1 : 0);
        m_buttons[static_cast<std::size_t>(i)]->setGeometry(x, 0, bw, height());
        x += bw;
    }
}

// Left and Right move along the row, wrapping at its ends; Enter presses like Space.
bool MediaButtons::eventFilter(QObject *watched, QEvent *event)
{
    auto *b = qobject_cast<QToolButton *>(watched);
    if (!b)
        return QWidget::eventFilter(watched, event);
    // Only noted, not consumed: the event still goes on to the button.
    if (event->type() == QEvent::FocusIn)
        m_lastFocused = b;
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int count = MediaControl::kButtonCount;
    const auto index = static_cast<int>(std::find(m_buttons.begin(), m_buttons.end(), b) - m_buttons.begin());
    const auto moveFocus = [&](int step) {
        for (int n = 1; n <= count; ++n) {
            // Adding count keeps the index from going negative, as % keeps the sign: from 0 with
            // step -1, -1 + 6 gives 5, the last button. Disabled buttons are skipped, and at n ==
            // count the search is back at the starting button.
            QToolButton *next = m_buttons[static_cast<std::size_t>(((index + step * n) % count + count) % count)];
            if (next->isEnabled()) {
                next->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    };
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Left:
        moveFocus(-1);
        return true;
    case Qt::Key_Right:
        moveFocus(1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Goes through the same clicked handler as the mouse.
        b->click();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

}  // namespace rondalin
