// SPDX-License-Identifier: GPL-3.0-or-later
// How faithfully the real player plays a disc on a drive with faults: the program on the
// simulated drive (tests/support/fake_cdrom) on a private X display and sound server, its
// null sink recorded and compared with the disc image.
//
//   - reads that slip (jitter of 0, 8, 64 and 588 samples): the share of samples heard exactly
//     as on the disc, after the one alignment of the whole recording;
//   - damage of 1, 10 and 50 per mille, with and without C2 pointers: the signal-to-noise ratio
//     of the damaged stretch against the clean tone;
//   - a pre-emphasised disc of tones at 1, 5, 10 and 16 kHz: each tone's level against the
//     ideal de-emphasis curve, and an unflagged track after them, which must be bit exact.
//
//     tests/support/with-xvfb tests/support/with-pulse build/bench/fidelity-bench [SECONDS]
//
// SECONDS is how long each play is recorded (10 by default).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "support/event_wait.h"
#include "support/fake_cdrom_control.h"
#include "support/monitor_recorder.h"
#include "support/player_process.h"

using namespace std::chrono_literals;
using rondalin::test::FakeCdromControl;

namespace {

constexpr const char *kDrive = "/dev/sr5";
constexpr int kRate = 44100;
constexpr int kFramesPerSector = 588;
constexpr double kAmplitude = 8000.0;

using Frames = std::vector<std::uint32_t>;  // stereo frames, little-endian left then right

std::uint32_t frameOf(std::int16_t left, std::int16_t right)
{
    return static_cast<std::uint16_t>(left) | std::uint32_t{static_cast<std::uint16_t>(right)} << 16;
}

std::int16_t leftOf(std::uint32_t frame) { return static_cast<std::int16_t>(frame & 0xFFFF); }

struct BenchTrack {
    int seconds = 2;
    bool preEmphasis = false;
    std::function<std::uint32_t(std::int64_t)> frame;  // frame k of the track
};

std::function<std::uint32_t(std::int64_t)> tone(double hz)
{
    return [hz](std::int64_t k) {
        const auto v = static_cast<std::int16_t>(std::lround(kAmplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(k) / kRate)));
        return frameOf(v, v);
    };
}

std::function<std::uint32_t(std::int64_t)> noise(unsigned seed)
{
    auto random = std::make_shared<std::mt19937>(seed);
    return [random](std::int64_t) {
        std::normal_distribution<double> gauss(0.0, 3000.0);
        const auto l = static_cast<std::int16_t>(std::clamp(std::lround(gauss(*random)), -32768L, 32767L));
        const auto r = static_cast<std::int16_t>(std::clamp(std::lround(gauss(*random)), -32768L, 32767L));
        return frameOf(l, r);
    };
}

// Writes `name`.cue and .bin in `folder`; returns the sheet's path and the disc's frames.
std::pair<std::string, Frames> writeImage(const QTemporaryDir &folder, const std::string &name, const std::vector<BenchTrack> &tracks)
{
    Frames disc;
    std::string sheet = "FILE \"" + name + ".bin\" BINARY\n";
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const std::int64_t start = static_cast<std::int64_t>(disc.size()) / kFramesPerSector;
        char line[96];
        std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\n%s    INDEX 01 %02lld:%02lld:%02lld\n", t + 1,
                      tracks[t].preEmphasis ? "    FLAGS PRE\n" : "", static_cast<long long>(start / 4500),
                      static_cast<long long>(start / 75 % 60), static_cast<long long>(start % 75));
        sheet += line;
        for (std::int64_t k = 0; k < std::int64_t{tracks[t].seconds} * kRate; ++k)
            disc.push_back(tracks[t].frame(k));
    }
    const std::string base = folder.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(base + ".cue") << sheet;
    std::ofstream bin(base + ".bin", std::ios::binary);
    bin.write(reinterpret_cast<const char *>(disc.data()), static_cast<std::streamsize>(disc.size() * 4));
    return {base + ".cue", disc};
}

// The player on the simulated drive holding `cue`, with the faults `commands` set before it
// starts; what the null sink played over `seconds`.
std::optional<Frames> playAndRecord(const std::string &cue, const std::vector<std::string> &faults, int seconds)
{
    FakeCdromControl control = FakeCdromControl::forChildProcess();
    control.addDrive(kDrive);
    control.insert(kDrive, cue);
    for (const std::string &fault : faults) {
        const auto space = fault.find(' ');
        const std::string word = fault.substr(0, space), rest = space == std::string::npos ? "" : fault.substr(space + 1);
        if (word == "jitter")
            control.jitter(kDrive, std::atoi(rest.c_str()));
        else if (word == "c2")
            control.reportC2(kDrive, rest == "on");
        else if (word == "damage") {
            int first = 0, count = 0, permille = 0;
            std::sscanf(rest.c_str(), "%d %d %d", &first, &count, &permille);
            control.damage(kDrive, first, count, permille);
        }
    }
    rondalin::testing::MonitorRecorder recorder;
    if (!recorder.start()) {
        std::fprintf(stderr, "recorder: %s\n", qPrintable(recorder.errorText()));
        return std::nullopt;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RONDALIN_DRIVES"), QString::fromLatin1(kDrive));
    for (const auto &[name, value] : control.environment())
        env.insert(QString::fromStdString(name), QString::fromStdString(value));
    rondalin::testing::PlayerProcess player;
    if (!player.startWith(env, qEnvironmentVariable("RONDALIN", QStringLiteral(RONDALIN_BINARY)))) {
        std::fprintf(stderr, "the player did not start\n");
        return std::nullopt;
    }
    rondalin::testing::spinFor(std::chrono::seconds(seconds));
    const QByteArray pcm = recorder.finish();
    Frames frames(static_cast<std::size_t>(pcm.size()) / 4);
    std::memcpy(frames.data(), pcm.constData(), frames.size() * 4);
    return frames;
}

// The first frame after the recording's leading silence.
std::size_t soundStart(const Frames &recording)
{
    const auto first = std::find_if(recording.begin(), recording.end(), [](std::uint32_t f) { return f != 0; });
    return static_cast<std::size_t>(first - recording.begin());
}

// Where the recording's frames from `at` on are found in `disc` (exactly, a block of them).
std::optional<std::int64_t> alignment(const Frames &recording, std::size_t at, const Frames &disc)
{
    constexpr std::size_t kBlock = 2048;
    if (at + kBlock > recording.size())
        return std::nullopt;
    const auto found = std::search(disc.begin(), disc.end(), recording.begin() + static_cast<std::ptrdiff_t>(at),
                                   recording.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
    if (found == disc.end())
        return std::nullopt;
    return static_cast<std::int64_t>(found - disc.begin()) - static_cast<std::int64_t>(at);
}

double idealDeEmphasisDb(double hz)
{
    const double w = 2 * std::numbers::pi * hz;
    return 20 * std::log10(std::abs(std::complex<double>(1, w * 15e-6)) / std::abs(std::complex<double>(1, w * 50e-6)));
}

double rmsLeft(const Frames &frames, std::size_t from, std::size_t count)
{
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < frames.size(); ++i)
        sum += std::pow(leftOf(frames[i]), 2);
    return std::sqrt(sum / static_cast<double>(count));
}

void jitterRuns(const QTemporaryDir &folder, int seconds)
{
    const auto [cue, disc] = writeImage(folder, "noise", {{30, false, noise(1)}});
    std::printf("jitter (samples)  exact share of samples heard  (samples compared)\n");
    for (const int jitter : {0, 8, 64, 588}) {
        const auto recording = playAndRecord(cue, {"jitter " + std::to_string(jitter)}, seconds);
        if (!recording)
            continue;
        // Past the first tenth of a second, up to the last one (cut off by the stop).
        const std::size_t from = soundStart(*recording) + kRate / 10;
        const auto offset = alignment(*recording, from, disc);
        if (!offset) {
            std::printf("%17d  no alignment found\n", jitter);
            continue;
        }
        std::size_t exact = 0, compared = 0;
        for (std::size_t i = from; i + kRate / 10 < recording->size(); ++i) {
            const std::int64_t at = static_cast<std::int64_t>(i) + *offset;
            if (at < 0 || at >= static_cast<std::int64_t>(disc.size()))
                break;
            exact += (*recording)[i] == disc[static_cast<std::size_t>(at)];
            ++compared;
        }
        std::printf("%17d  %.6f %%                      (%zu)\n", jitter, compared ? 100.0 * static_cast<double>(exact) / static_cast<double>(compared) : 0.0,
                    compared);
    }
}

void damageRuns(const QTemporaryDir &folder, int seconds)
{
    // A 1 kHz tone, damaged from 2 s to 6 s.
    const auto [cue, disc] = writeImage(folder, "tone", {{30, false, tone(1000)}});
    constexpr int kFirst = 150, kCount = 300;
    std::printf("\ndamage (per mille)  C2    SNR in the damaged stretch (dB)\n");
    for (const int permille : {1, 10, 50}) {
        for (const bool c2 : {true, false}) {
            const auto recording = playAndRecord(
                cue, {"c2 " + std::string(c2 ? "on" : "off"),
                      "damage " + std::to_string(kFirst) + " " + std::to_string(kCount) + " " + std::to_string(permille)},
                seconds);
            if (!recording)
                continue;
            const std::size_t from = soundStart(*recording) + kRate / 10;
            const auto offset = alignment(*recording, from, disc);
            if (!offset) {
                std::printf("%18d  %-4s  no alignment found\n", permille, c2 ? "on" : "off");
                continue;
            }
            double signal = 0, error = 0;
            for (std::int64_t at = std::int64_t{kFirst} * kFramesPerSector; at < std::int64_t{kFirst + kCount} * kFramesPerSector; ++at) {
                const std::int64_t i = at - *offset;
                if (i < 0 || i + kRate / 10 >= static_cast<std::int64_t>(recording->size()))
                    continue;
                const std::uint32_t heard = (*recording)[static_cast<std::size_t>(i)], want = disc[static_cast<std::size_t>(at)];
                for (const int shift : {0, 16}) {
                    const double h = static_cast<std::int16_t>(heard >> shift), w = static_cast<std::int16_t>(want >> shift);
                    signal += w * w;
                    error += (h - w) * (h - w);
                }
            }
            std::printf("%18d  %-4s  %.1f\n", permille, c2 ? "on" : "off", error == 0 ? 999.0 : 10 * std::log10(signal / error));
        }
    }
}

void emphasisRuns(const QTemporaryDir &folder, int seconds)
{
    const std::vector<double> tones = {1000, 5000, 10000, 16000};
    std::vector<BenchTrack> tracks;
    for (const double hz : tones)
        tracks.push_back({2, true, tone(hz)});
    tracks.push_back({4, false, noise(2)});
    const auto [cue, disc] = writeImage(folder, "emphasis", tracks);
    const auto recording = playAndRecord(cue, {}, std::max(seconds, 12));
    if (!recording)
        return;
    // The player starts at the first sample of track 1: the recording's first sound, give or
    // take the tone's own first sample, which is 0.
    const std::size_t start = soundStart(*recording) - 1;
    std::printf("\npre-emphasised tone  heard (dB)  ideal (dB)  difference (dB)\n");
    for (std::size_t t = 0; t < tones.size(); ++t) {
        const std::size_t middle = t * 2 * kRate + kRate / 2;
        const double heard = 20 * std::log10(rmsLeft(*recording, start + middle, kRate) / rmsLeft(disc, middle, kRate));
        std::printf("%15.0f Hz  %10.2f  %10.2f  %+15.3f\n", tones[t], heard, idealDeEmphasisDb(tones[t]),
                    heard - idealDeEmphasisDb(tones[t]));
    }
    // The unflagged track after them: found in the disc, and compared sample for sample.
    const std::size_t unflagged = tones.size() * 2 * kRate;
    const std::size_t from = start + unflagged + kRate / 2;
    const auto offset = alignment(*recording, from, disc);
    std::size_t exact = 0, compared = 0;
    for (std::size_t i = from; offset && i < from + 2 * static_cast<std::size_t>(kRate) && i < recording->size(); ++i, ++compared)
        exact += (*recording)[i] == disc[static_cast<std::size_t>(static_cast<std::int64_t>(i) + *offset)];
    std::printf("unflagged track: %.4f %% of %zu samples bit exact\n", compared ? 100.0 * static_cast<double>(exact) / static_cast<double>(compared) : 0.0, compared);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(4, std::atoi(argv[1])) : 10;
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    jitterRuns(folder, seconds);
    damageRuns(folder, seconds);
    emphasisRuns(folder, seconds);
    return 0;
}
