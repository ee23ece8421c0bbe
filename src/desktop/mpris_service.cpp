#include "desktop/mpris_service.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QPushButton>

#include "app/form.h"
#include "desktop/mpris_root_adaptor.h"

namespace rondalin {

namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.rondalin");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

}  // namespace

MprisService::MprisService(Form &form, QObject *parent) : QObject(parent), m_form(form) {}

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
        new MprisRootAdaptor(this, m_form);
        m_player = new MprisPlayerAdaptor(this, m_form, [this] { scheduleRefresh(); });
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
    m_lastState = m_player->state();
    m_lastProperties = m_player->changeableProperties();
    watchPlayer();
    return true;
}

// Whatever may change what the properties say: the device's mode, the track heard moving on,
// the once-a-second status run, the toolbar (random play, reload), the drive box and the
// clicks that choose a track.
void MprisService::watchPlayer()
{
    connect(&m_form, &Form::mediaButtonPressed, this, &MprisService::scheduleRefresh);
    for (int n = 1; n <= kTrackButtonCount; ++n)
        connect(m_form.z(n), &QPushButton::clicked, this, &MprisService::scheduleRefresh);
    connect(m_form.M, &MediaControl::modeChanged, this, &MprisService::scheduleRefresh);
    connect(m_form.M, &MediaControl::StatusUpdate, this, &MprisService::scheduleRefresh);
    // A track that begins by itself is told when it is heard, not at the next status run.
    connect(&m_form.M->device(), &CdAudioDevice::heardTrackChanged, this, &MprisService::scheduleRefresh);
    connect(m_form.Toolbar1, &Toolbar::ButtonClick, this, &MprisService::scheduleRefresh);
    connect(m_form.Drive1, &DriveSelector::changed, this, &MprisService::scheduleRefresh);
}

// Looked at once the running handler has finished, so that a half-done change (a disc being
// loaded, a track being chosen) is never reported.
void MprisService::scheduleRefresh()
{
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
    // The cheap look first: most status runs change nothing a listener sees.
    const MprisPlayerAdaptor::State state = m_player->state();
    if (state == m_lastState)
        return;
    m_lastState = state;

    const QVariantMap properties = m_player->changeableProperties();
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
