// SPDX-License-Identifier: GPL-3.0-or-later
// Churn: the real window, in this process, on a disc image and the system's audio output,
// pressed as fast as a restless user presses: Next over and over, then a mix of Next, Prev,
// the track buttons, Stop and Play. After each run of presses it prints how many streams of
// ours the sound server holds (asked of the server itself), whether another program can
// still play (paplay), and this process's resident memory, against the figures after a
// warm-up. Last, how long start() takes against a server that never answers.
//
//     tests/support/with-pulse build/bench/churn-bench [--presses N] [--interval-ms M]

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/form.h"
#include "device/audio/system_audio_output.h"
#include "device/drives/drive_catalog.h"
#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/pulse_server.h"
#include "support/server_streams.h"
#include "support/tone_source.h"

using namespace rondalin;
using namespace std::chrono_literals;

namespace {

constexpr int kTracks = 8;
constexpr std::int64_t kTrackSectors = 40 * 75;
constexpr int kWarmUpPresses = 200;

struct Options {
    int presses = 1000;
    int intervalMs = 55;  // 1000 presses in about a minute
};

std::optional<Options> parseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--presses" && i + 1 < argc) {
            options.presses = std::atoi(argv[++i]);
            if (options.presses < 1 || options.presses > 100000)
                return std::nullopt;
        } else if (arg == "--interval-ms" && i + 1 < argc) {
            options.intervalMs = std::atoi(argv[++i]);
            if (options.intervalMs < 0 || options.intervalMs > 10000)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// Resident memory of this process, in kB, from /proc.
long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

// Whether another program gets a stream from the server and plays half a second of silence.
bool anotherProgramPlays(const QString &silence)
{
    QProcess paplay;
    paplay.setStandardOutputFile(QProcess::nullDevice());
    paplay.setStandardErrorFile(QProcess::nullDevice());
    paplay.start(QStringLiteral("paplay"), {QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                                            QStringLiteral("--channels=2"), silence});
    return paplay.waitForFinished(15000) && paplay.exitStatus() == QProcess::NormalExit && paplay.exitCode() == 0;
}

enum class Press { Next, Prev, TrackButton, Stop, Play };

class Churn {
public:
    Churn(Form &form, const Options &options, const QString &silence) : m_form(form), m_options(options), m_silence(silence) {}

    void press(Press what)
    {
        switch (what) {
        case Press::Next:
            m_form.pressMediaButton(MediaControl::Button::Next);
            break;
        case Press::Prev:
            m_form.pressMediaButton(MediaControl::Button::Prev);
            break;
        case Press::TrackButton:
            m_form.z(std::uniform_int_distribution<int>(1, kTracks)(m_random))->click();
            break;
        case Press::Stop:
            m_form.pressMediaButton(MediaControl::Button::Stop);
            break;
        case Press::Play:
            m_form.pressMediaButton(MediaControl::Button::Play);
            break;
        }
        testing::spinFor(std::chrono::milliseconds(m_options.intervalMs));
    }

    // Next 4 in 10, Prev 2, a track button 2, Stop 1, Play 1.
    Press mixed()
    {
        static constexpr Press kMix[] = {Press::Next, Press::Next, Press::Next, Press::Next, Press::Prev,
                                         Press::Prev, Press::TrackButton, Press::TrackButton, Press::Stop, Press::Play};
        return kMix[std::uniform_int_distribution<int>(0, 9)(m_random)];
    }

    // Plays on (Play after a last Stop), lets the streams settle and prints the figures.
    void report(const char *what, long baseKb, double seconds)
    {
        m_form.pressMediaButton(MediaControl::Button::Play);
        testing::spinFor(1500ms);
        testing::ServerStreams server;
        const auto streams = server.settleAt(testing::ourPid(), 1, [](std::chrono::milliseconds d) { testing::spinFor(d); });
        const bool others = anotherProgramPlays(m_silence);
        const long kb = residentKb();
        std::printf("%-30s %5.1f s; streams of ours on the server: %s; paplay plays: %s; rss %.2f MB", what, seconds,
                    streams ? std::to_string(*streams).c_str() : "no answer", others ? "yes" : "NO", double(kb) / 1024);
        if (baseKb > 0)
            std::printf(" (%+.2f MB)", double(kb - baseKb) / 1024);
        std::printf("\n");
        std::fflush(stdout);
    }

private:
    Form &m_form;
    Options m_options;
    QString m_silence;
    std::mt19937 m_random{15};
};

// start() and stop() on the system's output against a server that takes connections and
// never answers: the window's thread must not wait for it.
void timeAgainstAHungServer()
{
    testing::PulseServer server;
    if (!server.start() || !server.freeze()) {
        std::printf("hung server: could not be set up (%s)\n", qPrintable(server.errorText()));
        return;
    }
    testing::ToneSource source({{1000, kSampleRate * 60}});
    SystemAudioOutput output;
    std::int64_t worstNs = 0;
    std::int64_t totalNs = 0;
    constexpr int kRounds = 50;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        output.start(source);
        output.stop();
        const std::int64_t ns = timer.nsecsElapsed();
        worstNs = std::max(worstNs, ns);
        totalNs += ns;
        testing::spinFor(5ms);
    }
    std::printf("hung server: start() and stop() take %.0f us on average, %.0f us at worst (%d rounds)\n",
                double(totalNs) / kRounds / 1000, double(worstNs) / 1000, kRounds);
    server.thaw();
}

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto options = parseOptions(argc, argv);
    if (!options) {
        std::fputs("usage: churn-bench [--presses N] [--interval-ms M]\n", stderr);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("PULSE_SERVER")) {
        std::fputs("churn-bench: run it under tests/support/with-pulse, against a private sound server\n", stderr);
        return 2;
    }

    QTemporaryDir dir;
    const QString cue = dir.filePath(QStringLiteral("churn.cue"));
    DiscImageLayout disc;
    disc.tracks.assign(kTracks, TrackLayout{kTrackSectors, false});
    const QString silence = dir.filePath(QStringLiteral("silence.raw"));
    QFile silenceFile(silence);
    if (!dir.isValid() || !writeDiscImage(cue.toStdString(), disc) || !silenceFile.open(QIODevice::WriteOnly) ||
        silenceFile.write(QByteArray(int(kAudioBytesPerSecond / 2), '\0')) != kAudioBytesPerSecond / 2) {
        std::fputs("churn-bench: cannot write the disc image\n", stderr);
        return 1;
    }
    silenceFile.close();

    {
        DeviceOptions device;
        device.opener = cdioDriveOpener();
        device.outputFactory = &makeSystemAudioOutput;
        Form form({cue}, std::move(device));
        form.Form_Load();
        form.show();
        form.Toolbar1->button(kTrackList)->click();  // the track list, for its buttons
        testing::spinFor(2s);

        Churn churn(form, *options, silence);
        QElapsedTimer phase;
        phase.start();
        for (int i = 0; i < kWarmUpPresses; ++i)
            churn.press(churn.mixed());
        churn.report("after the warm-up:", 0, double(phase.elapsed()) / 1000);
        const long baseKb = residentKb();

        phase.restart();
        for (int i = 0; i < options->presses; ++i)
            churn.press(Press::Next);
        churn.report((std::to_string(options->presses) + " presses of Next:").c_str(), baseKb, double(phase.elapsed()) / 1000);

        phase.restart();
        for (int i = 0; i < options->presses; ++i)
            churn.press(churn.mixed());
        churn.report((std::to_string(options->presses) + " mixed presses:").c_str(), baseKb, double(phase.elapsed()) / 1000);

        form.pressMediaButton(MediaControl::Button::Stop);
        testing::ServerStreams server;
        const auto streams = server.settleAt(testing::ourPid(), 0, [](std::chrono::milliseconds d) { testing::spinFor(d); });
        std::printf("after Stop: streams of ours on the server: %s\n", streams ? std::to_string(*streams).c_str() : "no answer");
        form.Form_Unload();
    }
    timeAgainstAHungServer();
    return 0;
}
