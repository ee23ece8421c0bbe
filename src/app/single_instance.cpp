// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUrl>

namespace rondalin {

namespace {

const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.rondalin");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// A player that takes longer than this to answer is taken as hung; this one starts instead.
constexpr int kRaiseTimeoutMs = 5000;

}  // namespace

bool handOverToRunningPlayer(const QString &image)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const auto registered = bus.interface()->isServiceRegistered(kServiceName);
    if (!registered.isValid() || !registered.value())
        return false;
    if (!image.isEmpty()) {
        QDBusMessage open = QDBusMessage::createMethodCall(kServiceName, kObjectPath, kPlayerInterface,
                                                           QStringLiteral("OpenUri"));
        open << QUrl::fromLocalFile(image).toString(QUrl::FullyEncoded);
        if (bus.call(open, QDBus::Block, kRaiseTimeoutMs).type() != QDBusMessage::ReplyMessage)
            return false;
    }
    const QDBusMessage raise = QDBusMessage::createMethodCall(kServiceName, kObjectPath, kRootInterface,
                                                              QStringLiteral("Raise"));
    return bus.call(raise, QDBus::Block, kRaiseTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

}  // namespace rondalin
