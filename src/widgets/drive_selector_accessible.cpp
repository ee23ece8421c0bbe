// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/drive_selector_accessible.h"

#include <QAbstractItemView>

#include "disc/plain_text.h"
#include "widgets/drive_selector.h"

namespace rondalin {

DriveSelectorAccessible::DriveSelectorAccessible(DriveSelector *selector)
    : QAccessibleWidget(selector, QAccessible::ComboBox)
{
}

// Null once the widget is gone, since object() then returns null.
DriveSelector *DriveSelectorAccessible::selector() const
{
    return qobject_cast<DriveSelector *>(object());
}

QString DriveSelectorAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value && selector())
        return plainText(selector()->designation());
    return plainText(QAccessibleWidget::text(type));
}

QAccessible::State DriveSelectorAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    if (const DriveSelector *box = selector())
        state.expanded = box->view()->isVisible();
    return state;
}

int DriveSelectorAccessible::childCount() const
{
    return selector() ? 1 : 0;
}

QAccessibleInterface *DriveSelectorAccessible::child(int index) const
{
    if (index != 0 || !selector())
        return nullptr;
    // Qt keeps one interface per object, which is why indexOfChild() can compare pointers.
    return QAccessible::queryAccessibleInterface(selector()->view());
}

int DriveSelectorAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return child && child == this->child(0) ? 0 : -1;
}

QStringList DriveSelectorAccessible::actionNames() const
{
    return {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()};
}

void DriveSelectorAccessible::doAction(const QString &actionName)
{
    DriveSelector *box = selector();
    if (!box)
        return;
    // Neither action closes a list that is already open.
    if (actionName == QAccessibleActionInterface::showMenuAction()
        || actionName == QAccessibleActionInterface::pressAction())
        box->showPopup();
}

}  // namespace rondalin
