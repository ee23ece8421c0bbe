#pragma once

#include <optional>
#include <vector>

#include <QtGlobal>

namespace rondalin::testing {

// The indices of the playback streams (sink inputs) that the sound server PULSE_SERVER names
// holds for the process `pid`, lowest first, as the server itself reports them
// through its introspection (pactl). The server numbers every new stream one above the last,
// so the indices also count the streams made in between. Null when the server could not be
// asked.
std::optional<std::vector<int>> serverStreamsOf(qint64 pid);

}  // namespace rondalin::testing
