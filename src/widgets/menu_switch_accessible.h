// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleObject>

class QAction;
class QMenu;

namespace rondalin {

// A menu item that is switched on and off, as a screen reader sees it: a check box named by
// the item's text, "checked" or "not checked" whichever it is. Qt shows such an item as a
// plain menu item that is checked when on and says nothing of its state when off, so a
// listener could not tell an item that is off from one that cannot be switched at all.
class MenuSwitchAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    MenuSwitchAccessible(QAction *action, QMenu *menu);

    // The menu that shows `action`, when `action` is a switch in a menu; else nothing.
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

}  // namespace rondalin
