// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/layout.h"

#include <algorithm>

namespace rondalin {

TwipsRect trackButtonRect(int index)
{
    if (index < 1 || index > kTrackButtonCount)
        return {};
    // Button 2 starts at 860 + 360 = 1220 and ends at 1595, 15 past the top of button 3 at 1580.
    return {0, kTrackButtonTop + kTrackButtonSpacing * (index - 1), kTrackButtonWidth, kTrackButtonHeight};
}

TwipsRect toolbarButtonRect(int position)
{
    if (position < 1 || position > kToolbarButtonCount)
        return {};
    return {kToolbarButtonLeft + kToolbarButtonWidth * (position - 1), kToolbarButtonTop, kToolbarButtonWidth,
            kToolbarButtonHeight};
}

TwipsRect statusBarRect(int clientHeight)
{
    return {0, clientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight};
}

TrackListLayout trackListLayout(int trackListFlag, int clientWidth, bool scrollBarShown, int scrollBarWidth)
{
    if (trackListFlag == 0)
        return {kCompactHeight, std::nullopt};
    TrackListLayout::Placement placement;
    int besideBar = 0;
    if (scrollBarShown) {
        besideBar = scrollBarWidth;
        placement.scrollBarLeft = clientWidth - scrollBarWidth;
    }
    // With the design's 2175 width and a 255 bar, the buttons get 1920, exactly where the bar
    // begins; without a bar they take the full width.
    placement.trackButtonWidth = clientWidth - besideBar;
    return {kExpandedHeight, placement};
}

int clientHeightFor(int outerHeight, int measuredDecoration, int fallbackDecoration)
{
    const int decoration = measuredDecoration > 0 ? measuredDecoration : fallbackDecoration;
    // For example 1485 - 390 = 1095; a decoration taller than the window gives 0, not a negative
    // height.
    return std::max(outerHeight - decoration, 0);
}

}  // namespace rondalin
