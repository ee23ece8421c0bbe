/*
 * Presents a track button to assistive tools as a checkable button that can be pressed. Name and
 * state are read from the live widget on each query, and a press goes through the button's own
 * click, so handlers connected to it run as for a mouse click.
 */
#include "app/controls/track_button_accessible.h"

#include "app/controls/track_button.h"

namespace rondalin {

TrackButtonAccessible::TrackButtonAccessible(TrackButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

TrackButton *TrackButtonAccessible::button() const
{
    return qobject_cast<TrackButton *>(object());
}

QString TrackButtonAccessible::text(QAccessible::Text type) const
{
    const TrackButton *b = button();
    // An accessible name set on the widget wins over the caption.
    if (type == QAccessible::Name && b && b->accessibleName().isEmpty())
        return b->text();
    return QAccessibleWidget::text(type);
}

QAccessible::State TrackButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (const TrackButton *b = button()) {
        state.checkable = true;
        state.checked = b->isChecked();
        state.pressed = b->isDown();
    }
    return state;
}

QStringList TrackButtonAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << QAccessibleActionInterface::pressAction();
    return names + QAccessibleWidget::actionNames();
}

void TrackButtonAccessible::doAction(const QString &actionName)
{
    TrackButton *b = button();
    // Enabled is tested again here because the button may have been disabled since the actions
    // were listed.
    if (b && b->isEnabled() && actionName == QAccessibleActionInterface::pressAction())
        b->click();
    else
        QAccessibleWidget::doAction(actionName);
}

}  // namespace rondalin
