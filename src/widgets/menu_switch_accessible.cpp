// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/menu_switch_accessible.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWindow>

#include "widgets/switch_menu.h"

namespace rondalin {

MenuSwitchAccessible::MenuSwitchAccessible(QAction *action, QMenu *menu) : QAccessibleObject(action), m_menu(menu) {}

bool MenuSwitchAccessible::readsSwitches(const QObject *menu)
{
    return qobject_cast<const SwitchMenu *>(menu) != nullptr;
}

QMenu *MenuSwitchAccessible::menuOfSwitch(QAction *action)
{
    if (!action)
        return nullptr;
    for (QObject *shownBy : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(shownBy); menu && readsSwitches(menu))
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
    const QAction *a = action();
    if (a && a->isSeparator())
        return QAccessible::Separator;
    return a && a->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
}

QAccessible::State MenuSwitchAccessible::state() const
{
    QAccessible::State state;
    const QAction *a = action();
    if (!a || !m_menu) {
        state.invalid = true;
        return state;
    }
    state.focusable = !a->isSeparator();
    state.checkable = a->isCheckable();
    state.checked = a->isCheckable() && a->isChecked();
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
    if (!a || !a->isEnabled() || a->isSeparator())
        return {};
    return {a->isCheckable() ? QAccessibleActionInterface::toggleAction() : QAccessibleActionInterface::pressAction()};
}

// As a click on the item: the menu closes and the item acts, or its switch flips.
void MenuSwitchAccessible::doAction(const QString &actionName)
{
    QAction *a = action();
    if (!a || !a->isEnabled() || !actionNames().contains(actionName))
        return;
    if (m_menu)
        m_menu->hide();
    a->trigger();
}

QStringList MenuSwitchAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}

SwitchMenuAccessible::SwitchMenuAccessible(QMenu *menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

QMenu *SwitchMenuAccessible::menu() const
{
    return qobject_cast<QMenu *>(object());
}

int SwitchMenuAccessible::childCount() const
{
    const QMenu *m = menu();
    return m ? static_cast<int>(m->actions().size()) : 0;
}

QAccessibleInterface *SwitchMenuAccessible::child(int index) const
{
    const QMenu *m = menu();
    if (!m || index < 0 || index >= m->actions().size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(m->actions().at(index));
}

int SwitchMenuAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const QMenu *m = menu();
    if (!m || !child)
        return -1;
    return static_cast<int>(m->actions().indexOf(qobject_cast<QAction *>(child->object())));
}

QAccessibleInterface *SwitchMenuAccessible::childAt(int x, int y) const
{
    const QMenu *m = menu();
    if (!m)
        return nullptr;
    QAction *at = m->actionAt(m->mapFromGlobal(QPoint(x, y)));
    return at ? QAccessible::queryAccessibleInterface(at) : nullptr;
}

QAccessibleInterface *SwitchMenuAccessible::focusChild() const
{
    const QMenu *m = menu();
    QAction *active = m ? m->activeAction() : nullptr;
    return active ? QAccessible::queryAccessibleInterface(active) : nullptr;
}

}  // namespace rondalin
