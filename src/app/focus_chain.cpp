// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/focus_chain.h"

#include <algorithm>
#include <vector>

#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "device/media_control.h"

namespace rondalin {

FocusChain::FocusChain(FormControls &controls, QWidget &window, MediaButtons &mediaButtons, QObject *parent)
    : QObject(parent), c(controls), m_window(window), m_mediaButtons(mediaButtons)
{
}

void FocusChain::order()
{
    std::vector<QWidget *> chain;
    for (int i = 1; i <= c.Toolbar1->buttonCount(); ++i)
        chain.push_back(c.Toolbar1->button(i));
    chain.push_back(c.Drive1);
    for (int i = 0; i < MediaControl::kButtonCount; ++i)
        chain.push_back(m_mediaButtons.button(static_cast<MediaControl::Button>(i)));
    for (int n = 1; n <= kTrackButtonCount; ++n) {
        chain.push_back(c.z(n));
        c.z(n)->installEventFilter(this);
    }
    chain.push_back(c.x->bar());
    chain.push_back(c.Info);
    // Qt leaves a control that takes no focus out of the order it is given: all take it while
    // the order is set, and follow() then decides which may.
    for (QWidget *widget : chain) {
        if (widget->focusPolicy() == Qt::NoFocus)
            widget->setFocusPolicy(Qt::TabFocus);
    }
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    follow();
}

void FocusChain::follow()
{
    const bool expanded = c.state.TrackListFlag() == 1;
    int shown = 0;
    for (int n = 1; n <= kTrackButtonCount; ++n) {
        if (expanded && !c.z(n)->text().isEmpty())
            shown = n;
    }
    m_listStop = std::clamp(m_listStop, 1, std::max(shown, 1));
    // One stop for the list: the others take the focus from a click or the arrows only.
    for (int n = 1; n <= kTrackButtonCount; ++n) {
        QPushButton *button = c.z(n);
        const Qt::FocusPolicy policy = n > shown ? Qt::NoFocus : n == m_listStop ? Qt::StrongFocus : Qt::ClickFocus;
        if (button->focusPolicy() != policy)
            button->setFocusPolicy(policy);
    }
    // Tab reaches the scroll bar; a click on it leaves the focus where the handlers put it.
    c.x->bar()->setFocusPolicy(expanded ? Qt::TabFocus : Qt::NoFocus);

    const QWidget *focused = m_window.focusWidget();
    if (focused && focused->focusPolicy() == Qt::NoFocus)
        m_mediaButtons.takeFocus();
}

// The button that takes the focus becomes the list's stop, whichever way it came there.
bool FocusChain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int n = 1; n <= kTrackButtonCount; ++n) {
            if (watched == c.z(n) && n != m_listStop) {
                m_listStop = n;
                follow();
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void FocusChain::focusAtStart()
{
    if (c.state.TrackListFlag() == 1 && c.z(m_listStop)->focusPolicy() != Qt::NoFocus)
        c.z(m_listStop)->setFocus(Qt::OtherFocusReason);
    else
        m_mediaButtons.takeFocus();
}

}  // namespace rondalin
