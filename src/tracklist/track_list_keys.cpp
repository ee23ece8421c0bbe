// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracklist/track_list_keys.h"

#include <algorithm>
#include <optional>

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include "widgets/status_bar.h"

namespace rondalin {

namespace {

bool isListKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

}  // namespace

TrackListKeys::TrackListKeys(FormControls &controls, QObject *parent) : QObject(parent), c(controls) {}

void TrackListKeys::watch()
{
    for (int n = 1; n <= kTrackButtonCount; ++n)
        c.z(n)->installEventFilter(this);
    c.x->bar()->installEventFilter(this);
}

bool TrackListKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Keys with Ctrl, Alt or Shift are someone else's (Shift+Tab, shortcuts).
    if (!isListKey(key->key()) || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    if (watched == c.x->bar())
        return onScrollBarKey(watched, key);
    for (int n = 1; n <= kTrackButtonCount; ++n) {
        if (watched == c.z(n))
            return onTrackButtonKey(n, *key);
    }
    return QObject::eventFilter(watched, event);
}

bool TrackListKeys::onTrackButtonKey(int index, const QKeyEvent &event)
{
    const int last = lastShown();
    if (last == 0)
        return false;
    int focusTo = index;
    const QString captionBefore = c.z(index)->text();
    switch (event.key()) {
    case Qt::Key_Up:
        if (index > 1)
            focusTo = index - 1;
        else
            scrollTo(c.x->value() - 1);
        break;
    case Qt::Key_Down:
        if (index < last)
            focusTo = index + 1;
        else
            scrollTo(c.x->value() + 1);
        break;
    case Qt::Key_PageUp:
        focusTo = pageTo(index, -kTrackButtonCount);
        break;
    case Qt::Key_PageDown:
        focusTo = pageTo(index, kTrackButtonCount);
        break;
    case Qt::Key_Home:
        scrollTo(c.x->minimum());
        focusTo = 1;
        break;
    case Qt::Key_End:
        scrollTo(c.x->maximum());
        focusTo = kTrackButtonCount;
        break;
    default:
        return false;
    }
    // Also after a scroll, whose handler sent the focus to the media control.
    const int focused = std::min(focusTo, lastShown());
    focusButton(focused);
    // The list moved beneath the focused button, which now shows another track: a screen
    // reader hears no move of the focus, so it is told which track this is. (Qt 6.4 sends
    // a rename without the new name, which readers cannot speak.)
    if (focused == index && c.z(index)->text() != captionBefore) {
        const QPushButton *button = c.z(index);
        c.Info->announce(button->accessibleDescription().isEmpty() ? button->text() : button->accessibleDescription());
    }
    return true;
}

int TrackListKeys::pageTo(int index, int step)
{
    const std::optional<int> track = c.state.trackOnButton(index);
    if (!track)
        return index;
    const int target = std::clamp(*track + step, 1, std::max(c.state.trackCount(), 1));
    // The list moves by as many tracks as the focus, as far as it goes; the focus then lands
    // on the target's button wherever that is.
    scrollTo(c.x->value() + (target - *track));
    return std::clamp(target - c.state.firstShown() + 1, 1, kTrackButtonCount);
}

bool TrackListKeys::onScrollBarKey(QObject *bar, QKeyEvent *event)
{
    // The bar moves itself; the focus is put back on it after the list's handler moved it.
    QPointer<QScrollBar> scrollBar = c.x->bar();
    bar->event(event);
    if (scrollBar && scrollBar->focusPolicy() != Qt::NoFocus)
        scrollBar->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TrackListKeys::canScroll() const
{
    return c.x->isVisibleTo(c.x->window()) && c.x->maximum() > c.x->minimum();
}

bool TrackListKeys::scrollTo(int first)
{
    if (!canScroll())
        return false;
    const int target = std::clamp(first, c.x->minimum(), c.x->maximum());
    if (target == c.x->value())
        return false;
    c.x->bar()->setValue(target);
    return true;
}

int TrackListKeys::lastShown() const
{
    for (int n = kTrackButtonCount; n >= 1; --n) {
        if (!c.z(n)->text().isEmpty())
            return n;
    }
    return 0;
}

void TrackListKeys::focusButton(int index)
{
    if (QPushButton *button = c.z(index); button && button->focusPolicy() != Qt::NoFocus)
        button->setFocus(Qt::OtherFocusReason);
}

}  // namespace rondalin
