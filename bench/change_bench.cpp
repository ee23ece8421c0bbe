// SPDX-License-Identifier: GPL-3.0-or-later
// How soon the old sound stops once the window tells of a change: the window in this process on
// simulated drives (tests/support/fake_cdrom) with the real sound output, on a private sound
// server whose null sink is recorded. For each change made while a track plays, the time from
// the status line showing the change to the last of the old track's tone in the recording
// (negative: the sound had stopped before the window told), on the recording's own clock,
// which runs a few milliseconds behind the sink. For Play after Stop, the other way round: the
// time from the first sound of track 1 to the line showing it. Beside each, how long after the
// change was made the window told of it (a tray opened from outside is seen by the drive's
// watch, once a second). A last row checks the bench itself: Stop pressed 200 ms after the
// line was made to say so reads about 200 ms.
//
//     QT_QPA_PLATFORM=offscreen tests/support/with-pulse tests/support/with-fake-cdrom
//         build/tests/support/fake_cdrom/libfake_cdrom.so build/bench/change-bench [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/form.h"
#include "device/audio/system_audio_output.h"
#include "device/drives/drive_catalog.h"
#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/fake_cdrom_control.h"
#include "support/goertzel.h"
#include "support/monitor_recorder.h"

using namespace rondalin;
using namespace std::chrono_literals;

namespace {

constexpr int kTracks = 3;
constexpr int kTrackSeconds = 30;
constexpr double kFramesPerMs = 44.1;
const std::string kPlaying = "/dev/sr5";
const std::string kOther = "/dev/sr6";
const std::string kEmpty = "/dev/sr7";

class Bench {
public:
    Bench(test::FakeCdromControl &control, Form &form, testing::MonitorRecorder &recorder)
        : m_control(control), m_form(form), m_recorder(recorder)
    {
        QObject::connect(&form.state, &PlayerState::changed, &form, [this](unsigned aspects) {
            if (aspects & PlayerState::StatusLine)
                m_lines.push_back({frameNow(), m_form.state.statusLine()});
        });
    }

    std::int64_t frameNow() const { return m_recorder.recordedBytes() / 4; }

    // The tone (the track, 1..kTracks) sounding in the last 100 ms recorded; 0 for none.
    int sounding() const
    {
        const std::vector<testing::ToneSegment> segments = segmentsOf(m_recorder.tail(44100 / 10 * 4));
        return segments.empty() ? 0 : trackOf(segments.back().frequency);
    }

    bool waitFor(int track, std::chrono::milliseconds timeout = 8s)
    {
        return testing::spinUntil([&] { return sounding() == track; }, timeout, 10ms);
    }

    void pick(const std::string &drive)
    {
        const int entry = m_form.Drive1->entryFor(QString::fromStdString(drive));
        m_form.Drive1->setCurrentIndex(entry);
        emit m_form.Drive1->activated(entry);
    }

    // Track 2 of the first disc, sounding.
    bool playTrackTwo()
    {
        if (m_form.Drive1->designation() != QString::fromStdString(kPlaying))
            pick(kPlaying);
        testing::spinUntil([&] { return m_form.M->Tracks() == kTracks; }, 8s, 20ms);
        m_form.z(2)->click();
        return waitFor(2);
    }

    // Makes the change with `act` while `oldTrack` sounds, and returns the milliseconds from the
    // first status line `tells` accepts to the end of the old track's tone; `toldAfter` takes
    // the milliseconds from the act to that line.
    std::optional<double> oldSoundAfterTelling(int oldTrack, const std::function<void()> &act,
                                               const std::function<bool(const QString &)> &tells,
                                               std::vector<std::optional<double>> &toldAfter)
    {
        const std::int64_t from = frameNow();
        m_lines.clear();
        act();
        if (!testing::spinUntil([&] { return toldAt(tells).has_value(); }, 8s, 5ms))
            return std::nullopt;
        testing::spinUntil([&] { return sounding() != oldTrack; }, 8s, 10ms);
        testing::spinFor(300ms);
        const QByteArray pcm = m_recorder.tail((frameNow() - from) * 4);
        const std::int64_t start = frameNow() - pcm.size() / 4;
        std::int64_t oldEnd = start;
        for (const testing::ToneSegment &s : segmentsOf(pcm)) {
            if (trackOf(s.frequency) == oldTrack)
                oldEnd = start + s.endFrame;
        }
        toldAfter.push_back(static_cast<double>(*toldAt(tells) - from) / kFramesPerMs);
        return static_cast<double>(oldEnd - *toldAt(tells)) / kFramesPerMs;
    }

    // Presses Play after Stop and returns the milliseconds from the first of track 1's tone to
    // the line showing it play.
    std::optional<double> lineAfterSound()
    {
        m_form.pressMediaButton(MediaControl::Button::Stop);
        if (!waitFor(0, 3s))
            return std::nullopt;
        testing::spinFor(300ms);
        const std::int64_t from = frameNow();
        m_lines.clear();
        m_form.pressMediaButton(MediaControl::Button::Play);
        const auto playing = [](const QString &line) { return line.startsWith(QStringLiteral("[01]")); };
        if (!waitFor(1, 5s) || !testing::spinUntil([&] { return toldAt(playing).has_value(); }, 5s, 5ms))
            return std::nullopt;
        testing::spinFor(200ms);
        const QByteArray pcm = m_recorder.tail((frameNow() - from) * 4);
        const std::int64_t start = frameNow() - pcm.size() / 4;
        for (const testing::ToneSegment &s : segmentsOf(pcm)) {
            if (trackOf(s.frequency) == 1)
                return static_cast<double>(*toldAt(playing) - (start + s.firstFrame)) / kFramesPerMs;
        }
        return std::nullopt;
    }

    test::FakeCdromControl &control() { return m_control; }

private:
    struct Line {
        std::int64_t frame;
        QString text;
    };

    std::optional<std::int64_t> toldAt(const std::function<bool(const QString &)> &tells) const
    {
        for (const Line &line : m_lines) {
            if (tells(line.text))
                return line.frame;
        }
        return std::nullopt;
    }

    static std::vector<testing::ToneSegment> segmentsOf(const QByteArray &pcm)
    {
        static const std::vector<double> tones = [] {
            std::vector<double> all;
            for (int t = 1; t <= kTracks; ++t)
                all.push_back(toneFrequency(t));
            return all;
        }();
        const std::vector<float> mono = testing::monoFrames(std::as_bytes(std::span(pcm.constData(), std::size_t(pcm.size()))));
        return testing::toneSegments(mono, tones, 110);
    }

    static int trackOf(double frequency)
    {
        for (int t = 1; t <= kTracks; ++t) {
            if (frequency == toneFrequency(t))
                return t;
        }
        return 0;
    }

    test::FakeCdromControl &m_control;
    Form &m_form;
    testing::MonitorRecorder &m_recorder;
    std::vector<Line> m_lines;
};

void report(const char *what, std::vector<std::optional<double>> figures)
{
    std::vector<double> times;
    int missed = 0;
    for (const auto &f : figures) {
        if (f)
            times.push_back(*f);
        else
            ++missed;
    }
    std::sort(times.begin(), times.end());
    if (times.empty()) {
        std::printf("%-44s not measured (%d rounds missed)\n", what, missed);
        return;
    }
    const std::size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("%-44s median %6.0f ms, best %6.0f, worst %6.0f (%zu rounds%s)\n", what, median, times.front(),
                times.back(), n, missed ? ", some missed" : "");
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::optional<test::FakeCdromControl> control = test::FakeCdromControl::forThisProcess();
    if (!control) {
        std::fprintf(stderr, "run it under tests/support/with-fake-cdrom (see the head of the source)\n");
        return 2;
    }
    QTemporaryDir dir;
    const std::string cue = dir.filePath(QStringLiteral("disc.cue")).toStdString();
    DiscImageLayout disc;
    disc.tracks.assign(kTracks, TrackLayout{kTrackSeconds * 75, false});
    if (!writeDiscImage(cue, disc))
        return 1;
    for (const std::string &drive : {kPlaying, kOther, kEmpty})
        control->addDrive(drive);
    control->insert(kPlaying, cue);
    control->insert(kOther, cue);

    testing::MonitorRecorder recorder;
    if (!recorder.start()) {
        std::fprintf(stderr, "recorder: %s\n", qPrintable(recorder.errorText()));
        return 1;
    }
    DeviceOptions options;
    options.opener = cdioDriveOpener();
    options.outputFactory = &makeSystemAudioOutput;
    Form form(QStringList{QString::fromStdString(kPlaying), QString::fromStdString(kOther), QString::fromStdString(kEmpty)},
              std::move(options));
    form.Form_Load();
    form.show();
    form.M->updateStatusNow();
    Bench bench(*control, form, recorder);
    if (!bench.waitFor(1, 10s)) {
        std::fprintf(stderr, "the disc did not start playing\n");
        return 1;
    }

    const auto noDisk = [](const QString &line) { return line == QStringLiteral("No disk"); };
    const auto stopLine = [](const QString &line) { return line == QStringLiteral("Stop"); };
    const auto anyLine = [](const QString &) { return true; };
    struct Row {
        const char *name;
        std::vector<std::optional<double>> oldAfterTold = {}, toldAfterAct = {};
    };
    Row empty{"a drive without a disc picked"}, tray{"the tray opened by the drive's button"},
        other{"another drive with a disc picked"}, spinning{"another drive picked, spinning up for 3 s"},
        stop{"Stop"}, late{"(check) Stop 200 ms after the line"};
    std::vector<std::optional<double>> play;
    const auto measure = [&](Row &row, const std::function<void()> &act, const std::function<bool(const QString &)> &tells) {
        if (bench.playTrackTwo())
            row.oldAfterTold.push_back(bench.oldSoundAfterTelling(2, act, tells, row.toldAfterAct));
    };
    for (int round = 0; round < rounds; ++round) {
        measure(empty, [&] { bench.pick(kEmpty); }, noDisk);
        measure(tray, [&] { control->openTray(kPlaying); }, noDisk);
        control->closeTray(kPlaying);
        bench.waitFor(1);
        measure(other, [&] { bench.pick(kOther); }, anyLine);
        // The other drive spinning its disc up for 3 s when it is picked.
        control->spinUp(kOther, 3s);
        control->openTray(kOther);
        testing::spinFor(200ms);
        control->closeTray(kOther);
        measure(spinning, [&] { bench.pick(kOther); }, anyLine);
        control->spinUp(kOther, 0ms);
        measure(stop, [&] { form.pressMediaButton(MediaControl::Button::Stop); }, stopLine);
        measure(late, [&] {
            form.state.setStatusLine(QStringLiteral("Stop"));
            testing::spinFor(200ms);
            form.pressMediaButton(MediaControl::Button::Stop);
        }, stopLine);
        if (bench.playTrackTwo())
            play.push_back(bench.lineAfterSound());
    }
    std::printf("the old sound after the window told of the change:\n");
    for (Row *row : {&empty, &tray, &other, &spinning, &stop, &late})
        report(("  " + std::string(row->name)).c_str(), row->oldAfterTold);
    std::printf("the window told of the change after it was made:\n");
    for (Row *row : {&empty, &tray, &other, &spinning, &stop})
        report(("  " + std::string(row->name)).c_str(), row->toldAfterAct);
    std::printf("the line after the sound:\n");
    report("  Play after Stop, track 1 to its line", play);
    return 0;
}
