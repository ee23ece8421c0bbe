// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/drives/drive_catalog.h"

#include "device/drives/cdio_drive.h"
#include "device/drives/cdio_handle.h"
#include "device/drives/designation.h"

namespace rondalin {

QStringList listDriveDesignations()
{
    // Split as bytes and kept as bytes: a name that is not UTF-8 must still open.
    const QByteArray listed = qgetenv("RONDALIN_DRIVES");
    if (!listed.isEmpty()) {
        QStringList drives;
        for (const QByteArray &entry : listed.split(':')) {
            if (!entry.isEmpty())
                drives.append(designationFromBytes(entry));
        }
        return drives;
    }

    QStringList drives;
    for (const std::string &device : CdioHandle::systemDrives())
        drives.append(designationFromBytes(QByteArrayView(device.data(), static_cast<qsizetype>(device.size()))));
    return drives;
}

DriveOpener cdioDriveOpener()
{
    return [](const QString &designation) { return CdioDrive::open(designation); };
}

RefusalExplainer cdioRefusalExplainer()
{
    return [](const QString &designation) { return CdioDrive::whyNotOpened(designation); };
}

}  // namespace rondalin
