// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include "device/drives/cd_drive.h"

namespace rondalin {

// The drives to offer, in order. When RONDALIN_DRIVES holds a colon-separated list of device
// paths or disc images, that list (without empty entries) replaces the system's CD drives.
QStringList listDriveDesignations();

// Opens designations with CdioDrive.
DriveOpener cdioDriveOpener();
// Says why CdioDrive opened nothing at a designation.
RefusalExplainer cdioRefusalExplainer();

}  // namespace rondalin
