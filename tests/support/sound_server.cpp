// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sound_server.h"

#include <QFileInfo>
#include <QtGlobal>

namespace rondalin::testing {

QString pulseSocketPath()
{
    const QString server = qEnvironmentVariable("PULSE_SERVER");
    const QString prefix = QStringLiteral("unix:");
    return server.startsWith(prefix) ? server.mid(prefix.size()) : QString();
}

bool privateSoundServerRunning()
{
    const QString path = pulseSocketPath();
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool soundServerAbsent()
{
    const QString path = pulseSocketPath();
    // Not the opposite of privateSoundServerRunning(): without a unix path both are false.
    return !path.isEmpty() && !QFileInfo::exists(path);
}

}  // namespace rondalin::testing
