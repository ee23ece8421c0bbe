// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/media_buttons.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "widgets/image_list.h"
#include "widgets/state_button.h"

namespace rondalin {

namespace {

// Object names as they stand; tooltips and accessible names in the user's language.
const char *const kButtonNames[kTransportButtonCount] = {
    QT_TRANSLATE_NOOP("rondalin::MediaButtons", "Prev"),  QT_TRANSLATE_NOOP("rondalin::MediaButtons", "Next"),
    QT_TRANSLATE_NOOP("rondalin::MediaButtons", "Play"),  QT_TRANSLATE_NOOP("rondalin::MediaButtons", "Pause"),
    QT_TRANSLATE_NOOP("rondalin::MediaButtons", "Stop"),  QT_TRANSLATE_NOOP("rondalin::MediaButtons", "Eject")};

// Where a glyph is drawn: a square of this many units, at any size.
constexpr qreal kGlyphUnits = 16;

// The transport symbols in one colour, taken from the palette so that they read in light and
// dark themes alike (the style's own media icons are dark grey whatever the theme).
void drawGlyph(QPainter &painter, TransportButton which)
{
    using Button = TransportButton;
    const auto polygon = [&painter](std::initializer_list<QPointF> points) {
        painter.drawPolygon(std::data(points), static_cast<int>(points.size()));
    };
    switch (which) {
    case Button::Prev:
        painter.drawRect(QRectF(3, 3, 2, 10));
        polygon({{13, 3}, {13, 13}, {5, 8}});
        break;
    case Button::Next:
        polygon({{3, 3}, {11, 8}, {3, 13}});
        painter.drawRect(QRectF(11, 3, 2, 10));
        break;
    case Button::Play:
        polygon({{4, 2}, {13, 8}, {4, 14}});
        break;
    case Button::Pause:
        painter.drawRect(QRectF(4, 3, 3, 10));
        painter.drawRect(QRectF(9, 3, 3, 10));
        break;
    case Button::Stop:
        painter.drawRect(QRectF(3, 3, 10, 10));
        break;
    case Button::Eject:
        polygon({{8, 2}, {14, 9}, {2, 9}});
        painter.drawRect(QRectF(2, 11, 12, 3));
        break;
    }
}

QIcon transportIcon(TransportButton which, const QColor &color)
{
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.scale(size / kGlyphUnits, size / kGlyphUnits);
        drawGlyph(painter, which);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

MediaButtons::MediaButtons(QWidget *parent) : QWidget(parent)
{
    for (int i = 0; i < kTransportButtonCount; ++i) {
        auto *b = new StateButton(this);
        const QString name = tr(kButtonNames[i]);
        b->setToolTip(name);
        b->setAccessibleName(name);
        b->setObjectName(QString::fromLatin1(kButtonNames[i]));
        b->setFocusPolicy(Qt::StrongFocus);
        const auto which = static_cast<Button>(i);
        // Prev and Next are never shown pressed. Play, Pause and Stop show the mode, one of
        // them at a time, and are read as one choice of three; Eject, shown pressed while the
        // tray is open, is read as the plain button it is.
        b->setCheckable(which != Button::Prev && which != Button::Next);
        b->setReading(which == Button::Eject ? StateButton::Reading::Button : StateButton::Reading::Choice);
        b->installEventFilter(this);
        connect(b, &QToolButton::clicked, this, [this, which] {
            emit pressed(which);
            // What a button shows is the mode's to say, whatever the press did.
            showMode(m_mode);
        });
        m_buttons[static_cast<std::size_t>(i)] = b;
    }
    setFocusPolicy(Qt::NoFocus);
    drawGlyphs();
    showMode(m_mode);
}

void MediaButtons::drawGlyphs()
{
    for (int i = 0; i < kTransportButtonCount; ++i) {
        m_buttons[static_cast<std::size_t>(i)]->setIcon(
            transportIcon(static_cast<Button>(i), palette().color(QPalette::ButtonText)));
    }
}

void MediaButtons::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new theme or colour scheme: the glyphs take its colours.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        drawGlyphs();
}

// A ring inside the focused button, in the theme's highlight where that stands out from the
// button's face, raised or pressed (styles draw a pressed face somewhat darker or lighter),
// else in its text colour: the style's own focus frame is lost on a pressed button.
void MediaButtons::drawFocusRing(QToolButton &button)
{
    const QPalette &colors = button.palette();
    const QColor face = colors.color(QPalette::Button);
    const QColor highlight = colors.color(QPalette::Highlight);
    const bool highlightShows = std::min({contrastRatio(highlight, face), contrastRatio(highlight, face.darker(125)),
                                          contrastRatio(highlight, face.lighter(125))}) >= kLeastContrast;
    const QColor ring = highlightShows ? highlight : colors.color(QPalette::ButtonText);
    QPainter painter(&button);
    painter.setPen(QPen(ring, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(button.rect()).adjusted(2, 2, -2, -2));
}

void MediaButtons::showMode(int mode)
{
    m_mode = mode;
    const bool hasDisc = modeHoldsDisc(mode);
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
    const int count = kTransportButtonCount;
    int x = 0;
    for (int i = 0; i < count; ++i) {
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
    if (event->type() == QEvent::FocusIn)
        m_lastFocused = b;
    if (event->type() == QEvent::Paint && b->hasFocus()) {
        // The button paints itself first; the ring goes over it.
        static_cast<QObject *>(b)->event(event);
        drawFocusRing(*b);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int count = kTransportButtonCount;
    const auto index = static_cast<int>(std::find(m_buttons.begin(), m_buttons.end(), b) - m_buttons.begin());
    const auto moveFocus = [&](int step) {
        for (int n = 1; n <= count; ++n) {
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
        b->click();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

}  // namespace rondalin
