// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace rondalin {

// A designation (a device path or an image file, from the environment or the system) is shown
// as text but names its file by bytes, which need not be UTF-8: a Latin-1 file name. A byte
// that is not part of UTF-8 is kept in the text as one of U+DC80..U+DCFF, which no UTF-8 decodes
// to, so the designation goes back to exactly the bytes it came from.
QString designationFromBytes(QByteArrayView bytes);

// The bytes a designation stands for; none when it holds a surrogate that stands for none.
std::optional<std::string> designationBytes(QStringView designation);

}  // namespace rondalin
