// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/mpris_root_adaptor.h"

#include <QTimer>

namespace rondalin {

MprisRootAdaptor::MprisRootAdaptor(QObject *service, PlayerWindow &window)
    : QDBusAbstractAdaptor(service), m_window(window)
{
}

void MprisRootAdaptor::Raise()
{
    m_window.raiseWindow();
}

// Closing the window shuts the player down as a click on its close button does. It happens
// once the call has returned, so that the caller still gets its answer.
void MprisRootAdaptor::Quit()
{
    QTimer::singleShot(0, this, [window = &m_window] { window->closeWindow(); });
}

}  // namespace rondalin
