// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <QCoreApplication>
#include <QThread>

#include "device/audio/audio_output.h"
#include "device/audio/pulse_audio_output.h"
#include "support/event_wait.h"
#include "support/goertzel.h"
#include "support/monitor_recorder.h"
#include "support/sound_server.h"
#include "support/tone_source.h"

using namespace rondalin;
using namespace rondalin::testing;
using namespace std::chrono_literals;

// These play into the private PulseAudio server of tests/support/with-pulse and listen to
// its null sink's monitor with parec: what is recorded must be what was played, and
// playedBytes() must follow what the recording shows was heard.

namespace {

constexpr std::int64_t kToleranceBytes = kAudioBytesPerSecond / 10;  // 100 ms
constexpr std::int64_t kWindowFrames = 441;
constexpr std::array<double, 2> kTones{1000, 1500};

double ms(std::int64_t bytes)
{
    return double(bytes) * 1000.0 / kAudioBytesPerSecond;
}

// One look, taken at the same moment, at what the output says was heard and how far the
// recording had got.
struct Sample {
    std::int64_t played = 0;
    std::int64_t recorded = 0;
    std::chrono::steady_clock::time_point at;
};

// What the recording shows: its tones in order, and how many frames of tone it holds up to
// any point, which is how much of the source a listener had heard by then.
class Recording {
public:
    explicit Recording(const QByteArray &raw)
    {
        const auto mono = monoFrames(std::as_bytes(std::span(raw.constData(), std::size_t(raw.size()))));
        m_segments = toneSegments(mono, kTones, int(kWindowFrames));
    }

    std::vector<ToneSegment> tones() const
    {
        std::vector<ToneSegment> out;
        std::copy_if(m_segments.begin(), m_segments.end(), std::back_inserter(out),
                     [](const ToneSegment &s) { return s.frequency != 0; });
        return out;
    }

    std::vector<ToneSegment> all() const { return m_segments; }

    std::int64_t toneFramesBefore(std::int64_t frame) const
    {
        std::int64_t n = 0;
        for (const auto &s : m_segments) {
            if (s.frequency != 0 && s.firstFrame < frame)
                n += std::min(frame, s.endFrame) - s.firstFrame;
        }
        return n;
    }

    std::int64_t toneFrames() const { return toneFramesBefore(m_segments.empty() ? 0 : m_segments.back().endFrame); }

private:
    std::vector<ToneSegment> m_segments;
};

std::string describe(const std::vector<ToneSegment> &segments)
{
    std::string text;
    for (const auto &s : segments)
        text += std::to_string(int(s.frequency)) + " Hz for " + std::to_string((s.endFrame - s.firstFrame) * 1000 / kSampleRate) + " ms; ";
    return text;
}

// Compares every sample taken while the tones were being heard with the recording, and
// returns the largest difference in bytes.
std::int64_t worstDisagreement(const std::vector<Sample> &samples, const Recording &recording, std::int64_t total)
{
    std::int64_t worst = 0;
    int compared = 0;
    for (const auto &s : samples) {
        const std::int64_t heard = recording.toneFramesBefore(s.recorded / 4) * 4;
        if (heard <= 0 || heard >= total)
            continue;
        worst = std::max(worst, std::abs(s.played - heard));
        ++compared;
    }
    EXPECT_GT(compared, 50) << "too few samples while the tones played";
    return worst;
}

// Where the recording holds `frames` frames of `source` from its frame 1 on (frame 0 of a
// sine is silence), sample for sample: the recorded frame of the source's frame 0, or -1.
std::int64_t findStart(const QByteArray &raw, const ToneSource &source, std::int64_t frames)
{
    const auto *pcm = reinterpret_cast<const std::int16_t *>(raw.constData());
    const std::int64_t recorded = raw.size() / kBytesPerFrame;
    const auto matches = [](std::int16_t a, std::int16_t b) { return std::abs(int(a) - int(b)) <= 1; };
    for (std::int64_t at = 1; at + frames <= recorded; ++at) {
        std::int64_t k = 1;
        while (k < frames && matches(pcm[2 * (at + k - 1)], source.sampleAt(k)) && matches(pcm[2 * (at + k - 1) + 1], source.sampleAt(k)))
            ++k;
        if (k == frames)
            return at - 1;
    }
    return -1;
}

class PulseAudioStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!privateSoundServerRunning())
            GTEST_SKIP() << "needs the private PulseAudio server of tests/support/with-pulse";
        m_pulse = PulseAudioOutput::connect();
        ASSERT_NE(m_pulse, nullptr);
        ASSERT_TRUE(m_recorder.start()) << m_recorder.errorText().toStdString();
    }

    // Runs the event loop, noting what was played against what was recorded, until `done`.
    bool sampleUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
    {
        return spinUntil(
                [&] {
                    m_samples.push_back({m_pulse->playedBytes(), m_recorder.recordedBytes(), std::chrono::steady_clock::now()});
                    return done();
                },
                timeout, 10ms);
    }

    void sampleFor(std::chrono::milliseconds duration)
    {
        const auto until = std::chrono::steady_clock::now() + duration;
        sampleUntil([&] { return std::chrono::steady_clock::now() >= until; }, duration + 1s);
    }

    // Samples until all of `source` has been heard and a little after; false if it never was.
    bool playThrough(const ToneSource &source)
    {
        if (!sampleUntil([&] { return m_pulse->playedBytes() == source.totalBytes(); }, 20s))
            return false;
        sampleFor(300ms);
        return true;
    }

    // Every sample of playedBytes() taken while the tones played is within the tolerance of
    // what the recording shows was heard.
    void expectPositionFollows(const Recording &recording, std::int64_t total) const
    {
        const auto worst = worstDisagreement(m_samples, recording, total);
        std::cout << "playedBytes() against the recording: at most " << ms(worst) << " ms apart\n";
        EXPECT_LE(worst, kToleranceBytes);
    }

    std::unique_ptr<PulseAudioOutput> m_pulse;
    MonitorRecorder m_recorder;
    std::vector<Sample> m_samples;
};

}  // namespace

TEST_F(PulseAudioStream, PlaysWhatItPullsAndCountsWhatWasHeard)
{
    ToneSource source({{1000, kSampleRate * 3 / 2}, {1500, kSampleRate * 3 / 2}});
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_pulse->start(source));
    ASSERT_TRUE(playThrough(source)) << "played " << m_pulse->playedBytes() << " of " << source.totalBytes();
    const Recording recording(m_recorder.finish());

    const auto tones = recording.tones();
    ASSERT_EQ(tones.size(), 2u) << describe(recording.all());
    EXPECT_EQ(tones[0].frequency, 1000);
    EXPECT_EQ(tones[1].frequency, 1500);
    EXPECT_EQ(tones[0].endFrame, tones[1].firstFrame) << "a gap between the tones";
    for (const auto &t : tones)
        EXPECT_NEAR(double(t.endFrame - t.firstFrame), kSampleRate * 1.5, 2 * kWindowFrames);
    expectPositionFollows(recording, source.totalBytes());

    // Whatever the server reports, no more can have been heard than there was time for. The
    // client library adds its guess of the reply's travel time to the server's clock, which on
    // a loaded machine runs a few milliseconds ahead at the start: 20 ms are allowed for it.
    constexpr std::int64_t kTravelAllowanceUs = 20'000;
    for (const auto &s : m_samples) {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(s.at - began).count();
        ASSERT_LE(s.played, (us + kTravelAllowanceUs) * kAudioBytesPerSecond / 1'000'000);
    }
}

TEST_F(PulseAudioStream, PauseHoldsThePositionAndTheSound)
{
    ToneSource source({{1000, kSampleRate}, {1500, kSampleRate}});
    ASSERT_TRUE(m_pulse->start(source));
    ASSERT_TRUE(sampleUntil([&] { return m_pulse->playedBytes() >= kAudioBytesPerSecond / 2; }, 10s));

    m_pulse->pause();
    const auto atPause = m_pulse->playedBytes();
    const auto pulledAtPause = source.pulledBytes();
    const auto samplesBefore = m_samples.size();
    sampleFor(700ms);
    for (auto i = samplesBefore; i < m_samples.size(); ++i)
        ASSERT_EQ(m_samples[i].played, atPause) << "the position moved while paused";
    EXPECT_EQ(source.pulledBytes(), pulledAtPause) << "pulled while paused";

    m_pulse->resume();
    ASSERT_TRUE(playThrough(source)) << "played " << m_pulse->playedBytes() << " of " << source.totalBytes();
    const Recording recording(m_recorder.finish());

    // 1000 Hz, the pause, the rest of the 1000 Hz, then 1500 Hz; nothing lost or repeated.
    const auto tones = recording.tones();
    ASSERT_EQ(tones.size(), 3u) << describe(recording.all());
    EXPECT_EQ(tones[0].frequency, 1000);
    EXPECT_EQ(tones[1].frequency, 1000);
    EXPECT_EQ(tones[2].frequency, 1500);
    EXPECT_GE(tones[1].firstFrame - tones[0].endFrame, kSampleRate / 2) << "the pause was not heard";
    EXPECT_NEAR(double(recording.toneFrames()), double(kSampleRate * 2), 3 * kWindowFrames);
    expectPositionFollows(recording, source.totalBytes());
}

TEST_F(PulseAudioStream, ASourceThatRunsDryCarriesOnWithoutLoss)
{
    // The dry spell outlasts by a second the two seconds the output had before it, so it is
    // heard; the output picks up again as soon as the source has more.
    ToneSource source({{1000, kSampleRate * 5 / 2}, {1500, kSampleRate}});
    source.stallAt(kSampleRate * 2, 3s);
    ASSERT_TRUE(m_pulse->start(source));
    ASSERT_TRUE(playThrough(source)) << "played " << m_pulse->playedBytes() << " of " << source.totalBytes();
    const Recording recording(m_recorder.finish());

    const auto tones = recording.tones();
    ASSERT_EQ(tones.size(), 3u) << describe(recording.all());
    EXPECT_EQ(tones[0].frequency, 1000);
    EXPECT_EQ(tones[1].frequency, 1000);
    EXPECT_EQ(tones[2].frequency, 1500);
    EXPECT_GE(tones[1].firstFrame - tones[0].endFrame, kSampleRate / 2) << describe(recording.all());
    EXPECT_NEAR(double(recording.toneFrames()), double(kSampleRate * 7 / 2), 3 * kWindowFrames);
    expectPositionFollows(recording, source.totalBytes());
}

TEST_F(PulseAudioStream, StopSilencesAndEndsPulling)
{
    ToneSource source({{1000, kSampleRate * 10}});
    ASSERT_TRUE(m_pulse->start(source));
    ASSERT_TRUE(sampleUntil([&] { return m_pulse->playedBytes() >= kAudioBytesPerSecond / 2; }, 10s));

    m_pulse->stop();
    const auto atStop = m_pulse->playedBytes();
    const auto pulled = source.pulledBytes();
    const auto recordedAtStop = m_recorder.recordedBytes();
    spinFor(500ms);
    EXPECT_EQ(source.pulledBytes(), pulled);
    EXPECT_EQ(m_pulse->playedBytes(), atStop);
    const Recording recording(m_recorder.finish());

    // What was still buffered when stop came may sound briefly, no more.
    const auto toneAfterStop = recording.toneFrames() - recording.toneFramesBefore(recordedAtStop / 4);
    EXPECT_LE(toneAfterStop * 4, kToleranceBytes * 3) << describe(recording.all());
    EXPECT_NEAR(double(recording.toneFrames() * 4), double(atStop), double(kToleranceBytes * 3));
}

TEST_F(PulseAudioStream, StartsAfreshAfterStop)
{
    ToneSource first({{1000, kSampleRate * 10}});
    ASSERT_TRUE(m_pulse->start(first));
    ASSERT_TRUE(spinUntil([&] { return m_pulse->playedBytes() >= kAudioBytesPerSecond / 4; }, 10s));
    m_pulse->stop();

    ToneSource second({{1500, kSampleRate / 2}});
    ASSERT_TRUE(m_pulse->start(second));
    EXPECT_LT(m_pulse->playedBytes(), kAudioBytesPerSecond / 4);
    ASSERT_TRUE(spinUntil([&] { return m_pulse->playedBytes() == second.totalBytes(); }, 10s));
    const Recording recording(m_recorder.finish());
    const auto tones = recording.tones();
    ASSERT_FALSE(tones.empty());
    EXPECT_EQ(tones.back().frequency, 1500);
    EXPECT_NEAR(double(tones.back().endFrame - tones.back().firstFrame), kSampleRate / 2, 2 * kWindowFrames);
}

// The stream waits for its first fifth of a second before it plays, so a play never starts
// by running dry and having the server drop its first samples: the first 10 ms are heard,
// at start-up and on a new play over one that is playing.
TEST_F(PulseAudioStream, NothingOfTheStartOfAPlayIsLost)
{
    constexpr std::int64_t kFirst10Ms = kSampleRate / 100;
    ToneSource first({{1000, kSampleRate * 5}});
    ASSERT_TRUE(m_pulse->start(first));
    ASSERT_TRUE(spinUntil([&] { return m_pulse->playedBytes() >= kAudioBytesPerSecond * 3 / 10; }, 10s));
    // Like a reader that has only its first sectors ready when the play begins.
    ToneSource second({{1500, kSampleRate}});
    second.stallAt(kSampleRate / 200, 50ms);
    ASSERT_TRUE(m_pulse->start(second));
    ASSERT_TRUE(spinUntil([&] { return m_pulse->playedBytes() == second.totalBytes(); }, 10s));
    spinFor(200ms);
    const QByteArray raw = m_recorder.finish();

    EXPECT_GE(findStart(raw, first, kFirst10Ms), 0) << "the start of the first play is not in the recording";
    EXPECT_GE(findStart(raw, second, kFirst10Ms), 0) << "the start of the second play is not in the recording";
    const Recording recording(raw);
    const auto tones = recording.tones();
    ASSERT_FALSE(tones.empty());
    EXPECT_EQ(tones.back().frequency, 1500);
    EXPECT_NEAR(double(tones.back().endFrame - tones.back().firstFrame), kSampleRate, 2 * kWindowFrames);
}

TEST_F(PulseAudioStream, TellsTheEndOnceOnTheWindowsThreadAndNeverAfterStop)
{
    ToneSource source({{1000, kSampleRate / 2}});
    int calls = 0;
    std::int64_t playedAtEnd = 0;
    bool onWindowThread = false;
    m_pulse->setFinishedHandler([&] {
        ++calls;
        playedAtEnd = m_pulse->playedBytes();
        onWindowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    ASSERT_TRUE(m_pulse->start(source));
    ASSERT_TRUE(spinUntil([&] { return calls > 0; }, 5s));
    EXPECT_TRUE(onWindowThread);
    EXPECT_EQ(playedAtEnd, source.totalBytes()) << "told before the last of it was heard";
    // What was recorded by then holds all of it.
    EXPECT_NEAR(double(Recording(m_recorder.tail(kAudioBytesPerSecond * 2)).toneFrames()), kSampleRate / 2, 2 * kWindowFrames);
    spinFor(300ms);
    EXPECT_EQ(calls, 1);

    ToneSource stopped({{1000, kSampleRate / 2}});
    ASSERT_TRUE(m_pulse->start(stopped));
    spinFor(200ms);
    m_pulse->stop();
    spinFor(800ms);
    EXPECT_EQ(calls, 1) << "told the end of a play that was stopped";

    // A new play while the last one drains is not ended by the old one's end.
    ToneSource draining({{1000, kSampleRate / 5}});
    ToneSource next({{1500, kSampleRate}});
    ASSERT_TRUE(m_pulse->start(draining));
    ASSERT_TRUE(spinUntil([&] { return draining.exhausted(); }, 5s, 1ms));
    ASSERT_TRUE(m_pulse->start(next));
    ASSERT_TRUE(spinUntil([&] { return calls > 1; }, 5s));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(playedAtEnd, next.totalBytes()) << "the new play was ended early";
}

// The last of a play is heard a little after the server has taken it. A pause that falls
// then still lets the end be told once the play is resumed.
TEST_F(PulseAudioStream, TellsTheEndOfAPlayPausedAsItEnds)
{
    ToneSource source({{1000, kSampleRate / 3}});
    int calls = 0;
    m_pulse->setFinishedHandler([&] { ++calls; });
    ASSERT_TRUE(m_pulse->start(source));
    ASSERT_TRUE(spinUntil([&] { return source.exhausted(); }, 5s, 1ms));
    // Paused and resumed over and over, so that some pause falls in the last moments.
    const auto began = std::chrono::steady_clock::now();
    while (calls == 0 && m_pulse->playedBytes() < source.totalBytes() && std::chrono::steady_clock::now() - began < 10s) {
        spinFor(2ms);
        m_pulse->pause();
        spinFor(2ms);
        m_pulse->resume();
    }
    EXPECT_TRUE(spinUntil([&] { return calls > 0; }, 3s)) << "the end was never told";
    spinFor(300ms);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_pulse->playedBytes(), source.totalBytes());
}
