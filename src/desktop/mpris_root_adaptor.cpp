#include "desktop/mpris_root_adaptor.h"

#include <QTimer>
#include <QWidget>

namespace rondalin {

MprisRootAdaptor::MprisRootAdaptor(QObject *service, QWidget &window) : QDBusAbstractAdaptor(service), m_window(window)
{
}

void MprisRootAdaptor::Raise()
{
    if (m_window.isMinimized())
        m_window.showNormal();
    else
        m_window.show();
    m_window.raise();
    m_window.activateWindow();
}

// Closing the window shuts the player down as a click on its close button does. It happens
// once the call has returned, so that the caller still gets its answer.
void MprisRootAdaptor::Quit()
{
    QTimer::singleShot(0, &m_window, [window = &m_window] { window->close(); });
}

}  // namespace rondalin
