// SPDX-License-Identifier: GPL-3.0-or-later
// The module's entry, the one name it shows (see online_service.h).
#include "titles/online/network_service.h"

extern "C" __attribute__((visibility("default"))) rondalin::OnlineService *rondalin_online_service()
{
    return &rondalin::networkService();
}
