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

// The address of `track` on the drive or disc image `designation`, as players name a CD's
// track: "cdda://" and the path, its bytes percent-encoded but for '/' and the letters, digits
// and "-._~", then '#' and the track number (GStreamer's cdda://device#track), for example
// cdda:///dev/sr0#7. A relative path is taken from the current folder. Empty for an empty
// designation, one that names no bytes, or a track below 1.
QString cddaAddress(QStringView designation, int track);

}  // namespace rondalin
