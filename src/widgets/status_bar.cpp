// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/status_bar.h"

#include <algorithm>
#include <utility>

#include <QAccessible>
#include <QPainter>
#include <QPaintEvent>
#include <qdrawutil.h>

namespace rondalin {

namespace {

// Between the panel's frame and its text, as a label's indent.
constexpr int kIndent = 2;
constexpr int kFrameWidth = 1;
// Long enough for a press's own action and the status line it brings to be done, short
// enough to follow the press.
constexpr int kAnnounceDelayMs = 300;

}  // namespace

StatusBar::StatusBar(QWidget *parent) : QWidget(parent)
{
    // It lies over the track buttons in the compact window and must hide them.
    setAutoFillBackground(true);
    setAccessibleName(tr("Status"));
    m_announceTimer.setSingleShot(true);
    m_announceTimer.setInterval(kAnnounceDelayMs);
    connect(&m_announceTimer, &QTimer::timeout, this,
            [this] { announce(accessibleDescription().isEmpty() ? m_text : accessibleDescription()); });
}

void StatusBar::announce(const QString &message)
{
    m_announcement = message;
    if (message.isEmpty() || !QAccessible::isActive())
        return;
    // Readers speak a notification as it is shown, wherever the focus is.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    shown.setChild(1);
    QAccessible::updateAccessibility(&shown);
}

void StatusBar::announceStatusSoon()
{
    m_announceTimer.start();
}

void StatusBar::setPanelText(int panel, const QString &text)
{
    if (panel != 1 || text == m_text)
        return;
    const QString before = std::exchange(m_text, text);
    if (QAccessible::isActive()) {
        // A reader hears the status line change as the bar's text changing, and its panel's name.
        QAccessibleTextUpdateEvent update(this, 0, before, text);
        QAccessible::updateAccessibility(&update);
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        renamed.setChild(0);
        QAccessible::updateAccessibility(&renamed);
    }
    if (!canBeSeen())
        return;  // showEvent draws it when the window is seen again
    update(changedRect(m_painted, m_text));
    m_painted = m_text;
}

QString StatusBar::panelText(int panel) const
{
    return panel == 1 ? m_text : QString();
}

bool StatusBar::canBeSeen() const
{
    return isVisible() && !window()->isMinimized();
}

void StatusBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored from its minimised state is not always shown again; it changes state.
    window()->installEventFilter(this);
    drawHeldBack();
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::WindowStateChange && canBeSeen())
        drawHeldBack();
    return QWidget::eventFilter(watched, event);
}

void StatusBar::drawHeldBack()
{
    if (m_painted == m_text || !canBeSeen())
        return;
    update(changedRect(m_painted, m_text));
    m_painted = m_text;
}

QRect StatusBar::panelRect() const
{
    return rect().adjusted(1, 1, -1, 0);
}

QRect StatusBar::textRect() const
{
    const int inset = kFrameWidth + kIndent;
    return panelRect().adjusted(inset, kFrameWidth, -kFrameWidth, -kFrameWidth);
}

QRect StatusBar::changedRect(const QString &before, const QString &after) const
{
    const auto [b, a] = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    const QString same = before.left(b - before.begin());
    const QFontMetrics metrics(font());
    const QRect text = textRect();
    // Kerning and overhangs can reach a character either side of the change.
    const int slack = metrics.maxWidth();
    const int from = text.left() + metrics.horizontalAdvance(same) - slack;
    const int to = text.left() + std::max(metrics.horizontalAdvance(before), metrics.horizontalAdvance(after)) + slack;
    return QRect(QPoint(from, text.top()), QPoint(to, text.bottom())).intersected(text);
}

void StatusBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect text = textRect();
    // Only a change in the text asks for a part inside the frame; anything else, all of it.
    if (!text.contains(event->rect()))
        qDrawShadePanel(&painter, panelRect(), palette(), true, kFrameWidth);
    painter.setClipRect(text);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

}  // namespace rondalin
