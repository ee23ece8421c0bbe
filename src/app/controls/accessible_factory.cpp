#include "app/controls/accessible_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "app/controls/status_bar.h"
#include "app/controls/status_bar_accessible.h"

namespace rondalin {

namespace {

// Qt asks with each class name from the object's own up to QObject; answering only for the
// class's own name leaves every other object to Qt's interfaces.
QAccessibleInterface *makeInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(StatusBar::staticMetaObject.className()))
        return new StatusBarAccessible(static_cast<StatusBar *>(object));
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
