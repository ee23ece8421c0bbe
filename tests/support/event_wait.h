// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

namespace rondalin::testing {

// Carries out what is already queued on the window's thread, as the event loop does between
// two events, without waiting for anything more: the play a command asked for starts here.
void settle();

// Runs the event loop for `duration`, sleeping between events.
void spinFor(std::chrono::milliseconds duration);

// Runs the event loop until `done` holds, looking every `step`; false when `timeout` passed
// first.
bool spinUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout,
               std::chrono::milliseconds step = std::chrono::milliseconds(10));

}  // namespace rondalin::testing
