// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/twips.h"

#include <cmath>

namespace rondalin {

int twipsToPixels(int twips, double logicalDpi)
{
    return static_cast<int>(std::lround(twips * logicalDpi / kTwipsPerInch));
}

QRect twipsToPixels(const TwipsRect &rect, double logicalDpiX, double logicalDpiY)
{
    return {twipsToPixels(rect.left, logicalDpiX), twipsToPixels(rect.top, logicalDpiY),
            twipsToPixels(rect.width, logicalDpiX), twipsToPixels(rect.height, logicalDpiY)};
}

}  // namespace rondalin
