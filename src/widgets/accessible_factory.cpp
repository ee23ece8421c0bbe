// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/accessible_factory.h"

#include <QAccessible>
#include <QAction>
#include <QAccessibleWidget>
#include <QMenu>
#include <QWidget>

#include "widgets/drive_selector.h"
#include "widgets/drive_selector_accessible.h"
#include "widgets/media_buttons.h"
#include "widgets/menu_switch_accessible.h"
#include "widgets/switch_menu.h"
#include "widgets/status_bar.h"
#include "widgets/state_button.h"
#include "widgets/status_bar_accessible.h"
#include "widgets/toolbar.h"
#include "widgets/track_button.h"
#include "widgets/track_button_accessible.h"
#include "widgets/pressable_button_accessible.h"

namespace rondalin {

namespace {

template <typename T>
bool isClass(const QString &className)
{
    return className == QLatin1String(T::staticMetaObject.className());
}

// Qt asks with each class name from the object's own up to QObject; answering only for our
// classes' own names leaves every other object to Qt's interfaces. Qt keeps and deletes what
// is made here, with the object it stands for.
QAccessibleInterface *makeInterface(const QString &className, QObject *object)
{
    if (isClass<StatusBar>(className))
        return new StatusBarAccessible(static_cast<StatusBar *>(object));
    if (isClass<TrackButton>(className))
        return new TrackButtonAccessible(static_cast<TrackButton *>(object));
    // The transport buttons and the toolbar's switches show a checked state, yet a press
    // must click them.
    if (isClass<StateButton>(className))
        return new PressableButtonAccessible(static_cast<StateButton *>(object));
    // A menu whose switch (online lookups) is read with its state, on or off, and its items.
    if (isClass<SwitchMenu>(className))
        return new SwitchMenuAccessible(static_cast<SwitchMenu *>(object));
    if (className == QLatin1String("QAction")) {
        auto *action = static_cast<QAction *>(object);
        if (QMenu *menu = MenuSwitchAccessible::menuOfSwitch(action))
            return new MenuSwitchAccessible(action, menu);
        return nullptr;
    }
    if (isClass<DriveSelector>(className))
        return new DriveSelectorAccessible(static_cast<DriveSelector *>(object));
    // The toolbar and the transport row are rows of buttons; Qt shows them as fillers.
    if (isClass<Toolbar>(className) || isClass<MediaButtons>(className))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::ToolBar);
    // Our own top-level windows: Qt gives a plain QWidget subclass the client role, which
    // AT-SPI shows as a filler. A reader looks for a frame.
    if (auto *widget = qobject_cast<QWidget *>(object); widget && widget->isWindow()
        && className == QLatin1String(object->metaObject()->className())
        && className.startsWith(QLatin1String("rondalin::")))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

}  // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(&makeInterface);
        return true;
    }();
    (void)installed;
}

}  // namespace rondalin
