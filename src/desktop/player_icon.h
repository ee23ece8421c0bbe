// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace rondalin {

// The player's own disc icon as a file a desktop can show, looked for once: where it is
// installed beside the program (<prefix>/bin/../share/icons/hicolor/256x256/apps/rondalin.png;
// the build folder holds a copy at the same place), else in the XDG data folders. Empty when
// there is none.
QString playerIconFile();

}  // namespace rondalin
