// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/pressable_button_accessible.h"

#include <QAbstractButton>

#include "disc/plain_text.h"
#include "widgets/state_button.h"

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

// A button that keeps a pressed state is read as what it is. A switch is a check box: AT-SPI
// under Qt 6.4 has no toggle-button role, and a check box is what readers say "checked" and
// "not checked" of, and announce when it flips. One choice of several is a radio button,
// which readers call "selected" when it is the one. A button that only acts is a push button,
// whatever it shows.
QAccessible::Role PressableButtonAccessible::role() const
{
    const QAbstractButton *b = button();
    if (!b || !b->isCheckable())
        return QAccessible::Button;
    const auto *stateButton = qobject_cast<const StateButton *>(b);
    switch (stateButton ? stateButton->reading() : StateButton::Reading::Switch) {
    case StateButton::Reading::Button:
        return QAccessible::Button;
    case StateButton::Reading::Choice:
        return QAccessible::RadioButton;
    case StateButton::Reading::Switch:
        break;
    }
    return QAccessible::CheckBox;
}

QAccessible::State PressableButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (const QAbstractButton *b = button()) {
        const bool hasState = role() != QAccessible::Button;
        state.checkable = hasState;
        state.checked = hasState && b->isChecked();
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
