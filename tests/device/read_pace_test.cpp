// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "device/read_pace.h"

using namespace rondalin;

namespace {

constexpr std::int64_t kFull = 150;  // the whole ring read ahead

}  // namespace

// Near 1x every read is short, so that what is read reaches the output soon; a drive that
// reads faster than real time is read in long pieces, once enough is read ahead to cover one.
TEST(ReadPace, ReadsAreShortNearRealTimeAndLongOnAFasterDrive)
{
    struct Row {
        double pace;
        std::int64_t readAhead;
        int sectors;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Row &row : {
             Row{0.0, kFull, 8},     // not measured yet
             Row{nan, kFull, 8},
             Row{-2.0, kFull, 8},
             Row{0.5, kFull, 8},     // a drive that cannot keep up
             Row{1.0, kFull, 8},     // exactly real time
             Row{1.2, kFull, 8},
             Row{1.49, kFull, 8},
             Row{1.5, kFull, 38},    // half a second a read
             Row{2.0, kFull, 38},
             Row{2.99, kFull, 38},
             Row{3.0, kFull, 75},    // a second a read
             Row{4.0, kFull, 75},
             Row{48.0, kFull, 75},
             Row{1e9, kFull, 75},    // an image in the page cache
             Row{std::numeric_limits<double>::infinity(), kFull, 75},
             // Just heard, little read ahead: a long read waits for more to be ahead of it.
             Row{4.0, 0, 8},
             Row{4.0, -5, 8},
             Row{4.0, 18, 8},
             Row{4.0, 19, 38},       // 38 at 4x lasts 9.5 sectors of audio: 19 covers it twice
             Row{4.0, 37, 38},
             Row{4.0, 38, 75},
             Row{1.5, 50, 8},
             Row{1.5, 51, 38},
             Row{3.0, 49, 38},
             Row{3.0, 50, 75},
         }) {
        SCOPED_TRACE(::testing::Message() << "pace " << row.pace << ", " << row.readAhead << " read ahead");
        EXPECT_EQ(readSectorsForPace(row.pace, row.readAhead), row.sectors);
    }
}

// A small ring bounds the reads: none longer than half of it, none shorter than one sector.
TEST(ReadPace, ReadsStayWithinTheLimitsAndHalfTheRing)
{
    struct Row {
        ReadLimits limits;
        double pace;
        int sectors;
    };
    for (const Row &row : {
             Row{{.shortest = 8, .longest = 75, .bufferSectors = 80}, 4.0, 40},
             Row{{.shortest = 8, .longest = 75, .bufferSectors = 60}, 4.0, 30},
             Row{{.shortest = 8, .longest = 75, .bufferSectors = 60}, 2.0, 30},
             Row{{.shortest = 8, .longest = 20, .bufferSectors = 150}, 2.0, 20},
             Row{{.shortest = 40, .longest = 75, .bufferSectors = 150}, 2.0, 40},
             Row{{.shortest = 40, .longest = 75, .bufferSectors = 150}, 1.0, 40},
             Row{{.shortest = 8, .longest = 75, .bufferSectors = 10}, 1.0, 5},
             Row{{.shortest = 0, .longest = 0, .bufferSectors = 0}, 4.0, 1},
             Row{{.shortest = -3, .longest = 75, .bufferSectors = 150}, 1.0, 1},
         }) {
        SCOPED_TRACE(::testing::Message() << "pace " << row.pace << ", ring " << row.limits.bufferSectors);
        EXPECT_EQ(readSectorsForPace(row.pace, row.limits.bufferSectors, row.limits), row.sectors);
    }
}
