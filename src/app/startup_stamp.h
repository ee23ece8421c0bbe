// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace rondalin {

// For measuring start-up: when the window first paints, writes "rondalin-shown NS" on standard
// output, NS being the monotonic clock in nanoseconds, which a benchmark compares with its own.
void stampFirstPaint(QWidget &window);

}  // namespace rondalin
