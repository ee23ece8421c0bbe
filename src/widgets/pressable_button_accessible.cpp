// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/pressable_button_accessible.h"

#include <QAbstractButton>

#include "disc/plain_text.h"

namespace rondalin {

PressableButtonAccessible::PressableButtonAccessible(QAbstractButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

QAbstractButton *PressableButtonAccessible::button() const
{
    return qobject_cast<QAbstractButton *>(object());
}

QString PressableButtonAccessible::text(QAccessible::Text type) const
{
    const QAbstractButton *b = button();
    if (type == QAccessible::Name && b && b->accessibleName().isEmpty())
        return plainText(b->text());
    return plainText(QAccessibleWidget::text(type));
}

// A button that keeps a pressed state is a switch: AT-SPI under Qt 6.4 has no toggle-button
// role, and a check box is what readers say "checked" and "not checked" of, and announce
// when it flips.
QAccessible::Role PressableButtonAccessible::role() const
{
    const QAbstractButton *b = button();
    return b && b->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QAccessible::State PressableButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (const QAbstractButton *b = button()) {
        state.checkable = b->isCheckable();
        state.checked = b->isChecked();
        state.pressed = b->isDown();
    }
    return state;
}

QStringList PressableButtonAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << QAccessibleActionInterface::pressAction();
    return names + QAccessibleWidget::actionNames();
}

void PressableButtonAccessible::doAction(const QString &actionName)
{
    QAbstractButton *b = button();
    if (b && b->isEnabled() && actionName == QAccessibleActionInterface::pressAction())
        b->click();
    else
        QAccessibleWidget::doAction(actionName);
}

}  // namespace rondalin
