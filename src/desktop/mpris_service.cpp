// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/mpris_service.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>

#include "desktop/mpris_root_adaptor.h"

namespace rondalin {

namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.rondalin");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

}  // namespace

MprisService::MprisService(PlayerWindow &window, QObject *parent) : QObject(parent), m_window(window) {}

MprisService::~MprisService()
{
    if (!isRegistered())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kObjectPath);
    bus.unregisterService(m_serviceName);
}

bool MprisService::sessionBusKnown(const QProcessEnvironment &env)
{
    if (!env.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
        return true;
    // The bus library's default when no address is given: the user's bus socket.
    const QString runtimeDir = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

bool MprisService::registerOnSessionBus()
{
    if (isRegistered())
        return true;
    if (!sessionBusKnown(QProcessEnvironment::systemEnvironment()))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;

    // The adaptors belong to this object; they stay, unused, when the bus refuses us.
    if (!m_player) {
        new MprisRootAdaptor(this, m_window);
        m_player = new MprisPlayerAdaptor(this, m_window, [this] { scheduleRefresh(PlayerWindow::Change::Other); });
    }
    if (!bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    // A second player running takes a name of its own, as MPRIS asks.
    m_serviceName = kServiceName;
    if (!bus.registerService(m_serviceName)) {
        m_serviceName = kServiceName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!bus.registerService(m_serviceName)) {
            bus.unregisterObject(kObjectPath);
            return false;
        }
    }
    m_registered = true;
    const NowPlaying now = m_window.nowPlaying();
    m_lastState = MprisPlayerAdaptor::state(now);
    m_lastProperties = m_player->changeableProperties(now);
    watchPlayer();
    return true;
}

void MprisService::watchPlayer()
{
    m_window.watchPlayer(this, [this](PlayerWindow::Change change) { scheduleRefresh(change); });
}

// Looked at once the running handler has finished, so that a half-done change (a disc being
// loaded, a track being chosen) is never reported. A status tick that is all there is to
// look at hands on the reading the window has just shown, so the tick reads the position once.
void MprisService::scheduleRefresh(PlayerWindow::Change change)
{
    if (change == PlayerWindow::Change::StatusTick && !m_refreshPending)
        m_tickReading = m_window.nowPlaying();
    else
        m_tickReading.reset();
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &MprisService::refresh, Qt::QueuedConnection);
}

void MprisService::refresh()
{
    m_refreshPending = false;
    if (!m_registered)
        return;
    const NowPlaying now = m_tickReading ? *m_tickReading : m_window.nowPlaying();
    m_tickReading.reset();
    // The cheap look first: most status runs change nothing a listener sees.
    const MprisPlayerAdaptor::State state = MprisPlayerAdaptor::state(now);
    if (state == m_lastState)
        return;
    m_lastState = state;

    const QVariantMap properties = m_player->changeableProperties(now);
    QVariantMap changed;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (m_lastProperties.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    m_lastProperties = properties;
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

}  // namespace rondalin
