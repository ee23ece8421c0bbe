#include "device/drives/drive_catalog.h"

#include <QFile>

#include "device/drives/cdio_drive.h"
#include "device/drives/cdio_handle.h"

namespace rondalin {

QStringList listDriveDesignations()
{
    const QString listed = qEnvironmentVariable("RONDALIN_DRIVES");
    if (!listed.isEmpty())
        return listed.split(QLatin1Char(':'), Qt::SkipEmptyParts);

    QStringList drives;
    for (const std::string &device : CdioHandle::systemDrives())
        drives.append(QFile::decodeName(QByteArray::fromStdString(device)));
    return drives;
}

DriveOpener cdioDriveOpener()
{
    return [](const QString &designation) { return CdioDrive::open(designation); };
}

}  // namespace rondalin
