// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/track_button_accessible.h"

#include "disc/plain_text.h"
#include "widgets/track_button.h"

namespace rondalin {

TrackButtonAccessible::TrackButtonAccessible(TrackButton *button) : PressableButtonAccessible(button) {}

QString TrackButtonAccessible::text(QAccessible::Text type) const
{
    const QWidget *button = widget();
    if (type == QAccessible::Name && button && !button->accessibleDescription().isEmpty())
        return plainText(button->accessibleDescription());
    if (type == QAccessible::Description)
        return {};
    return PressableButtonAccessible::text(type);
}

QAccessible::Role TrackButtonAccessible::role() const
{
    return QAccessible::Button;
}

QAccessible::State TrackButtonAccessible::state() const
{
    QAccessible::State state = PressableButtonAccessible::state();
    state.checkable = false;
    state.checked = false;
    return state;
}

}  // namespace rondalin
