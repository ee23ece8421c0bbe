// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rondalin {

// The media control's words that the views and the desktop service share with it: the
// device's mode codes and the transport buttons. They live here, below the device, so that
// those who only show a mode or name a button need none of the device's drives or sound.

// The device's modes, in the codes the media control reports.
enum DeviceMode : int {
    kModeNotReady = 524,  // nothing open, or a closed drive without a disc
    kModeStopped = 525,
    kModePlaying = 526,
    kModePaused = 529,
    kModeOpen = 530,      // the tray is open
};

// Whether the device holds a disc it can play: the transport buttons other than Eject can
// be pressed then.
constexpr bool modeHoldsDisc(int mode)
{
    return mode == kModeStopped || mode == kModePlaying || mode == kModePaused;
}

// The media control's transport buttons, in the order they stand.
enum class TransportButton { Prev, Next, Play, Pause, Stop, Eject };
inline constexpr int kTransportButtonCount = 6;

}  // namespace rondalin
