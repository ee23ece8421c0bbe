// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace rondalin {

// "[" track "]" minutes ":" seconds "(" length minutes ":" length seconds ")", each a
// two-digit field: [03]01:05(04:30).
QString statusLine(unsigned track, unsigned minutes, unsigned seconds, unsigned lengthMinutes,
                   unsigned lengthSeconds);

}  // namespace rondalin
