// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QObject>
#include <QProcessEnvironment>
#include <QVariantMap>

#include "desktop/mpris_player_adaptor.h"

namespace rondalin {

// The player on the session bus as org.mpris.MediaPlayer2.rondalin, so that media keys and
// the desktop's player widgets reach it. Nothing is done until it is registered, and nothing
// at all when there is no session bus; once registered, it tells listeners of every change
// (PropertiesChanged), looking only when the player may have changed.
class MprisService : public QObject {
    Q_OBJECT

public:
    explicit MprisService(PlayerWindow &window, QObject *parent = nullptr);
    ~MprisService() override;

    // Puts the player on the session bus; false, with nothing done, when no session bus is
    // there or the name cannot be had.
    bool registerOnSessionBus();
    bool isRegistered() const { return m_registered; }

    // Whether `env` names a session bus to connect to. Without one, connecting would make the
    // bus library try to start a bus of its own.
    static bool sessionBusKnown(const QProcessEnvironment &env);

private:
    void watchPlayer();
    void scheduleRefresh(PlayerWindow::Change change);
    void refresh();

    PlayerWindow &m_window;
    QString m_serviceName;
    MprisPlayerAdaptor *m_player = nullptr;  // owned by this object, as adaptors are
    bool m_registered = false;
    MprisPlayerAdaptor::State m_lastState;
    QVariantMap m_lastProperties;
    bool m_refreshPending = false;
    // The reading a status tick was shown with, when nothing else has changed since.
    std::optional<NowPlaying> m_tickReading;
};

}  // namespace rondalin
