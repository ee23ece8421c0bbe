// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device/audio/audio_output.h"
#include "device/audio/heard_clock.h"

// The sound output's count of what was heard, from the server's timing figures, without a
// server: each row a play's run of replies, looks and events, and what is heard at each look.

namespace rondalin {
namespace {

// Bytes of `ms` milliseconds of audio; multiples of 10 ms are whole frames, so they add up.
constexpr std::int64_t ms(std::int64_t milliseconds)
{
    return bytesForNs(milliseconds * 1'000'000);
}

constexpr std::int64_t at(std::int64_t milliseconds)
{
    return milliseconds * 1'000'000;
}

enum class Op {
    Reply,  // a timing reply: taken, the sink's latency, the reply's travel, playing
    Look,   // counted with `written` in the stream: expect
    Dry,    // the sink took all of `written`
    Pause,
    Fail,   // the server is gone: carried forward with `written`; expect
};

struct Step {
    Op op;
    std::int64_t when = 0;  // ms
    std::int64_t bytes = 0;  // taken for a reply, written otherwise
    std::int64_t latencyMs = 0;
    std::int64_t transportMs = 0;
    bool playing = true;
    std::int64_t expect = 0;
};

Step reply(std::int64_t when, std::int64_t taken, std::int64_t latencyMs, bool playing = true, std::int64_t transportMs = 0)
{
    return {Op::Reply, when, taken, latencyMs, transportMs, playing, 0};
}
Step look(std::int64_t when, std::int64_t written, std::int64_t expect) { return {Op::Look, when, written, 0, 0, true, expect}; }
Step dry(std::int64_t written) { return {Op::Dry, 0, written, 0, 0, true, 0}; }
Step pause() { return {Op::Pause}; }
Step fail(std::int64_t when, std::int64_t written, std::int64_t expect) { return {Op::Fail, when, written, 0, 0, true, expect}; }

struct ClockCase {
    const char *name;
    std::vector<Step> steps;
};

class HeardClockTable : public ::testing::TestWithParam<ClockCase> {};

TEST_P(HeardClockTable, CountsFromTheServersFigures)
{
    HeardClock clock;
    clock.restart(at(0));
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step &step = GetParam().steps[i];
        switch (step.op) {
        case Op::Reply:
            clock.anchor(at(step.when), {step.bytes, at(step.latencyMs), at(step.transportMs), step.playing});
            break;
        case Op::Look:
            EXPECT_EQ(clock.count(at(step.when), step.bytes), step.expect) << "step " << i;
            break;
        case Op::Dry:
            clock.markDry(step.bytes);
            break;
        case Op::Pause:
            clock.pause();
            break;
        case Op::Fail:
            clock.carryForward(at(step.when), step.bytes);
            EXPECT_EQ(clock.heard(), step.expect) << "step " << i;
            EXPECT_EQ(clock.count(at(step.when + 1000), step.bytes), step.expect) << "stands after, step " << i;
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plays, HeardClockTable,
    ::testing::Values(
            ClockCase{"StandsUntilTheFirstReply", {look(500, ms(2000), 0)}},
            ClockCase{"CountsOnFromTheReplyAtThePaceOfPlay",
                      {reply(0, ms(2000), 500), look(0, ms(4000), ms(1500)), look(1000, ms(4000), ms(2500))}},
            ClockCase{"TheRepliesTravelIsAddedBack", {reply(0, ms(2000), 500, true, 20), look(0, ms(4000), ms(1520))}},
            ClockCase{"NeverPassesWhatWasWritten", {reply(0, ms(2000), 0), look(5000, ms(3000), ms(3000))}},
            ClockCase{"NotPlayingNeverPassesWhatTheSinkTook",
                      {reply(0, ms(2000), 1000, false), look(500, ms(4000), ms(1500)), look(3000, ms(4000), ms(2000))}},
            ClockCase{"NeverGoesBack",
                      {reply(0, ms(3000), 0), look(0, ms(4000), ms(3000)), reply(100, ms(2000), 0),
                       look(100, ms(4000), ms(3000)), look(1200, ms(4000), ms(3100))}},
            ClockCase{"DryOnlyWhatTheSinkStillHeldIsHeard",
                      {reply(0, ms(2000), 1000), dry(ms(2500)), look(1000, ms(2500), ms(2000)),
                       look(5000, ms(2500), ms(2500))}},
            ClockCase{"PausedItStandsAndGoesOnFromTheNextReply",
                      {reply(0, ms(2000), 0), look(1000, ms(5000), ms(3000)), pause(), look(3000, ms(5000), ms(3000)),
                       reply(3000, ms(3500), 500), look(3000, ms(5000), ms(3000)), look(4000, ms(5000), ms(4000))}},
            ClockCase{"AFailureCarriesAMovingCountOn",
                      {reply(0, ms(1000), 0), look(500, ms(4000), ms(1500)), fail(1500, ms(4000), ms(2500))}},
            ClockCase{"AFailureLeavesAStandingCountStanding",
                      {reply(0, ms(1000), 0, false), look(500, ms(4000), ms(1000)), fail(1500, ms(4000), ms(1000))}},
            ClockCase{"AFailureCarriesItNoFurtherThanWritten",
                      {reply(0, ms(1000), 0), look(0, ms(1200), ms(1000)), fail(2000, ms(1200), ms(1200))}},
            ClockCase{"ANewPlayStartsFromNothing", {reply(0, ms(1000), 0), look(0, ms(2000), ms(1000))}}),
    [](const ::testing::TestParamInfo<ClockCase> &info) { return std::string(info.param.name); });

TEST(HeardClock, AsksForFiguresWhenItHasNoneTheStreamWasNotPlayingOrTheyAreOld)
{
    HeardClock clock;
    clock.restart(at(0));
    EXPECT_TRUE(clock.wantsTiming(at(0), at(5000)));
    clock.anchor(at(0), {ms(1000), 0, 0, true});
    EXPECT_FALSE(clock.wantsTiming(at(4990), at(5000)));
    EXPECT_TRUE(clock.wantsTiming(at(5000), at(5000)));
    clock.anchor(at(6000), {ms(2000), 0, 0, false});
    EXPECT_TRUE(clock.wantsTiming(at(6000), at(5000)));
    clock.restart(at(7000));
    EXPECT_TRUE(clock.wantsTiming(at(7000), at(5000)));
    EXPECT_EQ(clock.heard(), 0);
}

}  // namespace
}  // namespace rondalin
