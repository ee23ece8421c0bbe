// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace rondalin::testing {

// The PulseAudio tests run under tests/support/with-pulse, which starts a private server
// with a null sink and names its socket in PULSE_SERVER ("unix:/path"). These tell a test
// which world it is in, so that it can skip where it has nothing to work with.

// The socket PULSE_SERVER names, or an empty string when it is unset or no unix socket.
QString pulseSocketPath();

// PULSE_SERVER names a socket that exists: a private server is there to play into.
bool privateSoundServerRunning();

// PULSE_SERVER names a socket that does not exist: the program sees no sound server.
bool soundServerAbsent();

// The null sink with-pulse creates, and the source that records what it plays.
inline constexpr const char *kNullSink = "rondalin_null";
inline constexpr const char *kNullSinkMonitor = "rondalin_null.monitor";

}  // namespace rondalin::testing
