// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace rondalin::testing {

// A real JPEG of `side` x `side` pixels, as a camera or the archive would give one; padded with
// comment segments to exactly `size` bytes when `size` is larger than the picture.
QByteArray jpegImage(int side = 64, qsizetype size = 0);
// A real PNG of `side` x `side` pixels of noise, so that it does not compress to nothing.
QByteArray pngImage(int side = 64);

// The same pictures with a header that declares `width` x `height` instead of their size.
QByteArray jpegDeclaring(int width, int height);
QByteArray pngDeclaring(int width, int height);

}  // namespace rondalin::testing
