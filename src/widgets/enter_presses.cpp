// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/enter_presses.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace rondalin {

void EnterPresses::watch(QAbstractButton *button)
{
    if (button)
        button->installEventFilter(this);
}

bool EnterPresses::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // With Ctrl, Alt or Shift the key is someone else's; a held key presses once.
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button)
        return QObject::eventFilter(watched, event);
    if (!key->isAutoRepeat() && button->isEnabled())
        button->click();
    return true;
}

}  // namespace rondalin
