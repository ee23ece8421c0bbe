// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

namespace rondalin {

constexpr int kTwipsPerInch = 1440;

// A rectangle in twips, as the window's design gives its controls.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect &, const TwipsRect &) = default;
};

// The one conversion from twips to pixels: twips x logical DPI / 1440, to the nearest pixel
// (15 twips a pixel at 96 DPI).
int twipsToPixels(int twips, double logicalDpi);

// Each of position and size converted on its own, as the design sets them one by one.
QRect twipsToPixels(const TwipsRect &rect, double logicalDpiX, double logicalDpiY);

}  // namespace rondalin
