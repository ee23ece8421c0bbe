// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "keep/stream_placement.h"
#include "verify/accuraterip.h"

namespace rondalin {
namespace {

using Found = StreamPlacement::Found;

struct PlacementCase {
    const char *name;
    std::int64_t heldFrom;   // where the held stream begins, as asked for
    std::int64_t sector450;  // where the sector was asked at
    int lateBy;              // how late the stream really lies
    int period;              // the disc repeats itself every so many samples; 0: noise
    bool otherDisc;          // the record is of another disc
    bool twoPressings;       // the record also holds the sum of the samples 500 further on
    StreamPlacement expected;
};

class StreamPlacementCases : public ::testing::TestWithParam<PlacementCase> {};

// A disc of 6000 samples, the stream of it `lateBy` late and held from `heldFrom`, and the
// record's sum of its sector at `sector450`.
TEST_P(StreamPlacementCases, FoundOnlyWhereOneShiftMatches)
{
    const PlacementCase &c = GetParam();
    std::mt19937 noise(450);
    std::vector<std::uint32_t> disc(6000);
    for (std::size_t i = 0; i < disc.size(); ++i)
        disc[i] = c.period > 0 ? static_cast<std::uint32_t>(i % static_cast<std::size_t>(c.period)) * 2654435761u
                               : static_cast<std::uint32_t>(noise());
    std::vector<std::uint32_t> held(4000);
    for (std::size_t i = 0; i < held.size(); ++i) {
        const std::int64_t q = c.heldFrom + static_cast<std::int64_t>(i) - c.lateBy;
        held[i] = q >= 0 && q < static_cast<std::int64_t>(disc.size()) ? disc[static_cast<std::size_t>(q)] : 0;
    }
    std::vector<std::uint32_t> wanted;
    std::uint32_t own = frame450Sum(std::span(disc).subspan(static_cast<std::size_t>(c.sector450), 588));
    if (c.otherDisc)
        own ^= 0x5a5a5a5au;
    wanted.push_back(own);
    if (c.twoPressings) {
        // A pressing whose sector lies elsewhere in what is held.
        wanted.push_back(frame450Sum(std::span(disc).subspan(static_cast<std::size_t>(c.sector450) + 500, 588)));
    }
    EXPECT_EQ(placeStream(held, c.heldFrom, c.sector450, kLargestMisplacement, wanted), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StreamPlacementCases,
    ::testing::Values(PlacementCase{"late", 0, 2000, 6, 0, false, false, {Found::Placed, 6}},
                      PlacementCase{"early", 0, 2000, -8, 0, false, false, {Found::Placed, -8}},
                      PlacementCase{"inPlace", 0, 2000, 0, 0, false, false, {Found::Placed, 0}},
                      PlacementCase{"atTheBound", 0, 2000, 1176, 0, false, false, {Found::Placed, 1176}},
                      PlacementCase{"pastTheBound", 0, 2000, -1177, 0, false, false, {Found::NoMatch, 0}},
                      PlacementCase{"anotherDisc", 0, 2000, 6, 0, true, false, {Found::NoMatch, 0}},
                      // A disc that repeats itself matches at many shifts: none of them is taken.
                      PlacementCase{"repeating", 0, 2000, 6, 300, false, false, {Found::Ambiguous, 0}},
                      // Two pressings of the record each found at a shift of their own.
                      PlacementCase{"twoPressingsTwoShifts", 0, 2000, 6, 0, false, true, {Found::Ambiguous, 0}},
                      // Near the disc's start: the stream begins at the disc's first sample,
                      // so a sector found just after it is placed, one that would lie before
                      // it is not found.
                      PlacementCase{"nearTheStart", 0, 100, -60, 0, false, false, {Found::Placed, -60}},
                      PlacementCase{"beforeTheStart", 0, 100, -150, 0, false, false, {Found::NoMatch, 0}},
                      // A stream begun after the sector's own place still finds it later on.
                      PlacementCase{"streamBegunLate", 1000, 900, 300, 0, false, false, {Found::Placed, 300}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rondalin
