// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QFont>
#include <QStringList>

namespace rondalin {

// The design's "ＭＳ ゴシック" when it is among `installed`, else the first Japanese gothic
// monospace there is; nothing when none is installed.
std::optional<QString> pickGothicFamily(const QStringList &installed);

// The gothic face at `pointSize`, or the system's fixed font when no gothic face is installed.
QFont gothicFont(int pointSize);

}  // namespace rondalin
