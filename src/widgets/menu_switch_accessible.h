// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleObject>
#include <QAccessibleWidget>

class QAction;
class QMenu;

namespace rondalin {

// A menu of ours whose switches are read with their state (a SwitchMenu), with each of its
// items: a switch that is on or off as a check box named by the item's text,
// "checked" or "not checked" whichever it is, the other items as menu items. Qt shows such a
// switch as a plain menu item that is checked when on and says nothing of its state when off,
// so a listener could not tell an item that is off from one that cannot be switched at all;
// and Qt's own menu disowns an item that is not a plain menu item, which readers then ignore.
class MenuSwitchAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    MenuSwitchAccessible(QAction *action, QMenu *menu);

    static bool readsSwitches(const QObject *menu);
    // The SwitchMenu that shows `action`; else nothing.
    static QMenu *menuOfSwitch(QAction *action);

    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QWindow *window() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QAction *action() const;
    QMenu *m_menu;
};

// The SwitchMenu itself: a popup menu whose children are its items, as above.
class SwitchMenuAccessible : public QAccessibleWidget {
public:
    explicit SwitchMenuAccessible(QMenu *menu);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

private:
    QMenu *menu() const;
};

}  // namespace rondalin
