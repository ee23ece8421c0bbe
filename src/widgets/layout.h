// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "disc/disc_limits.h"
#include "widgets/twips.h"

namespace rondalin {

// The window's design, in twips.
constexpr int kClientWidth = 2175;
constexpr int kDesignClientHeight = 1095;
// The design's title bar and border (1485 - 1095), taken when the window manager shows no frame.
constexpr int kFallbackDecorationHeight = 390;
constexpr int kCompactHeight = 1485;
constexpr int kExpandedHeight = 5100;

constexpr TwipsRect kToolbarRect{0, 0, kClientWidth, 420};
constexpr TwipsRect kDriveSelectorRect{1200, 50, 855, 300};  // within the toolbar
constexpr TwipsRect kMediaControlRect{0, 450, kClientWidth, 375};
constexpr int kStatusBarHeight = 255;
constexpr TwipsRect kScrollBarRect{1920, 860, 255, 3615};

constexpr int kTrackButtonTop = 860;
// Less than the button height, so that neighbouring buttons overlap by 15 twips.
constexpr int kTrackButtonSpacing = 360;
constexpr int kTrackButtonWidth = 1935;
constexpr int kTrackButtonHeight = 375;

constexpr int kToolbarButtonCount = 3;
// The toolbar's buttons by position, as its click reports them.
enum ToolbarPosition : int { kReload = 1, kTrackList = 2, kRandom = 3 };
constexpr int kToolbarButtonLeft = 45;
constexpr int kToolbarButtonTop = 45;
constexpr int kToolbarButtonWidth = 345;
constexpr int kToolbarButtonHeight = 330;

// Design place of track button `index` (1 to 10); an index outside that range gives an empty rect.
TwipsRect trackButtonRect(int index);

// Place of toolbar button `position` (1 to 3) within the toolbar; empty outside that range.
TwipsRect toolbarButtonRect(int position);

// The status bar docked at the bottom of a client area `clientHeight` high.
TwipsRect statusBarRect(int clientHeight);

// What the layout pass does for the current TrackListFlag.
struct TrackListLayout {
    int outerHeight = kCompactHeight;
    // Set in the expanded window only: the compact one leaves buttons and scroll bar alone.
    struct Placement {
        std::optional<int> scrollBarLeft;  // only when the scroll bar is shown
        int trackButtonWidth = 0;
        friend bool operator==(const Placement &, const Placement &) = default;
    };
    std::optional<Placement> placement;
};

TrackListLayout trackListLayout(int trackListFlag, int clientWidth, bool scrollBarShown, int scrollBarWidth);

// Client height, in pixels, of a window `outerHeight` pixels high overall. A measured decoration
// of 0 or less means the window manager reports no frame, and `fallbackDecoration` stands in.
int clientHeightFor(int outerHeight, int measuredDecoration, int fallbackDecoration);

}  // namespace rondalin
