// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace rondalin {

// The bounds a play's reads are sized within, in sectors.
struct ReadLimits {
    // A tenth of a second at 1x: on a drive that only just keeps up, what is read reaches the
    // output that soon, so it is never left waiting long for the next piece.
    int shortest = 8;
    int longest = 75;  // a second of audio
    int bufferSectors = 150;
};

// The sectors the next read of a play that is being heard asks for, from the drive's measured
// pace (sectors read a second while reading, as a multiple of real time; 0 while unknown) and
// the sectors read ahead of the output. Near 1x reads stay short. A drive that reads faster
// is asked for half a second, from 3x a whole second, each read in at most a third of a
// second: fewer, longer reads and the drive rests between them. A read is shortened when
// what is read ahead, once the ring has room for it, would not last twice as long as it.
int readSectorsForPace(double pace, std::int64_t readAhead, const ReadLimits &limits = {});

}  // namespace rondalin
