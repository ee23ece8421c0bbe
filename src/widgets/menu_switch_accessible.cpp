// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/menu_switch_accessible.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWindow>

namespace rondalin {

MenuSwitchAccessible::MenuSwitchAccessible(QAction *action, QMenu *menu) : QAccessibleObject(action), m_menu(menu) {}

QMenu *MenuSwitchAccessible::menuOfSwitch(QAction *action)
{
    if (!action || !action->isCheckable())
        return nullptr;
    for (QObject *shownBy : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(shownBy))
            return menu;
    }
    return nullptr;
}

QAction *MenuSwitchAccessible::action() const
{
    return qobject_cast<QAction *>(object());
}

QAccessibleInterface *MenuSwitchAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_menu);
}

QAccessibleInterface *MenuSwitchAccessible::child(int) const
{
    return nullptr;
}

int MenuSwitchAccessible::childCount() const
{
    return 0;
}

int MenuSwitchAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QString MenuSwitchAccessible::text(QAccessible::Text type) const
{
    const QAction *a = action();
    if (!a)
        return {};
    switch (type) {
    case QAccessible::Name: {
        QString name = a->text();
        // The mnemonic's marker is not read; a doubled one stands for itself.
        name.replace(QLatin1String("&&"), QLatin1String("\x1f")).remove(QLatin1Char('&'));
        return name.replace(QLatin1Char('\x1f'), QLatin1Char('&'));
    }
    case QAccessible::Description:
        return a->toolTip() == a->iconText() ? QString() : a->toolTip();
    case QAccessible::Accelerator:
        return a->shortcut().toString(QKeySequence::NativeText);
    default:
        return {};
    }
}

void MenuSwitchAccessible::setText(QAccessible::Text, const QString &) {}

QRect MenuSwitchAccessible::rect() const
{
    const QAction *a = action();
    if (!a || !m_menu)
        return {};
    const QRect place = m_menu->actionGeometry(const_cast<QAction *>(a));
    return QRect(m_menu->mapToGlobal(place.topLeft()), place.size());
}

QAccessible::Role MenuSwitchAccessible::role() const
{
    return QAccessible::CheckBox;
}

QAccessible::State MenuSwitchAccessible::state() const
{
    QAccessible::State state;
    const QAction *a = action();
    if (!a || !m_menu) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.checkable = true;
    state.checked = a->isChecked();
    state.disabled = !a->isEnabled();
    state.invisible = !a->isVisible() || !m_menu->isVisible();
    state.focused = m_menu->isVisible() && m_menu->activeAction() == a;
    state.selected = state.focused;
    return state;
}

QWindow *MenuSwitchAccessible::window() const
{
    return m_menu ? m_menu->windowHandle() : nullptr;
}

void *MenuSwitchAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList MenuSwitchAccessible::actionNames() const
{
    const QAction *a = action();
    if (!a || !a->isEnabled())
        return {};
    return {QAccessibleActionInterface::toggleAction()};
}

// As a click on the item: the menu closes and the item's switch flips.
void MenuSwitchAccessible::doAction(const QString &actionName)
{
    QAction *a = action();
    if (!a || !a->isEnabled() || actionName != QAccessibleActionInterface::toggleAction())
        return;
    if (m_menu)
        m_menu->hide();
    a->trigger();
}

QStringList MenuSwitchAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}

}  // namespace rondalin
