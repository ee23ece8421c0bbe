// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a disc image through the playback engine and the system's audio output for a while
// and reports what it cost: CPU seconds (user and system, every thread) per minute of audio
// heard, and the peak resident memory. Run it under tests/support/with-pulse to play into a
// private sound server; without a server it measures the silent clock instead.
//
//     play-bench [--seconds N] [--image DISC.cue]
//
// Without --image it writes a disc of tones long enough for the run into a temporary folder.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include "device/cd_audio_device.h"
#include "device/drives/drive_catalog.h"
#include "device/audio/system_audio_output.h"
#include "disc_image_writer.h"

using namespace rondalin;

namespace {

constexpr std::int64_t kSectorsPerSecond = 75;
constexpr int kBenchTracks = 5;
constexpr int kSettleSeconds = 5;

struct Options {
    int seconds = 60;
    QString image;
};

std::optional<Options> parseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            options.seconds = std::atoi(argv[++i]);
            if (options.seconds < 1 || options.seconds > 90 * 60)
                return std::nullopt;
        } else if (arg == "--image" && i + 1 < argc) {
            options.image = QString::fromLocal8Bit(argv[++i]);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

double cpuSeconds(const rusage &usage)
{
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

rusage usageNow()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto options = parseOptions(argc, argv);
    if (!options) {
        std::fputs("usage: play-bench [--seconds N] [--image DISC.cue]\n", stderr);
        return 2;
    }

    QTemporaryDir dir;
    QString image = options->image;
    if (image.isEmpty()) {
        // A few seconds longer than the run, so that the end of the disc is never reached.
        const std::int64_t trackSectors = (options->seconds / kBenchTracks + 5) * kSectorsPerSecond;
        DiscImageLayout disc;
        disc.tracks.assign(kBenchTracks, TrackLayout{trackSectors, false});
        image = dir.filePath(QStringLiteral("bench.cue"));
        if (!dir.isValid() || !writeDiscImage(image.toStdString(), disc)) {
            std::fputs("play-bench: cannot write the disc image\n", stderr);
            return 1;
        }
    }

    SystemAudioOutput *output = nullptr;
    CdAudioDevice device(DeviceOptions{
            cdioDriveOpener(),
            [&output]() -> std::unique_ptr<AudioOutput> {
                auto made = std::make_unique<SystemAudioOutput>();
                output = made.get();
                return made;
            },
            std::chrono::milliseconds(1000),
            {}});
    if (!device.open(image) || device.trackCount() == 0) {
        std::fprintf(stderr, "play-bench: cannot open %s\n", qPrintable(image));
        return 1;
    }

    const std::int32_t firstLsn = device.trackStart(1);
    const rusage before = usageNow();
    QElapsedTimer wall;
    wall.start();
    if (!device.play(firstLsn)) {
        std::fputs("play-bench: the device does not play\n", stderr);
        return 1;
    }

    // The first seconds carry the one-off cost of connecting to the sound server and filling
    // the buffers; the steady figure leaves them out.
    const int settleSeconds = options->seconds >= 4 * kSettleSeconds ? kSettleSeconds : 0;
    rusage settled = before;
    std::int32_t settledSectors = 0;
    QTimer::singleShot(std::chrono::seconds(settleSeconds), Qt::PreciseTimer, &app, [&] {
        settled = usageNow();
        settledSectors = device.positionLsn() - firstLsn;
    });

    std::int32_t heardSectors = 0;
    QTimer::singleShot(std::chrono::seconds(options->seconds), Qt::PreciseTimer, &app, [&] {
        heardSectors = device.positionLsn() - firstLsn;
        device.stop();
        app.quit();
    });
    app.exec();
    const double wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    const rusage after = usageNow();

    const double audioMinutes = double(heardSectors) / kSectorsPerSecond / 60;
    const double cpu = cpuSeconds(after) - cpuSeconds(before);
    std::printf("output:            %s\n", output && output->isSilent() ? "silent clock (no sound server)" : "sound server");
    std::printf("wall time:         %.2f s\n", wallSeconds);
    std::printf("audio heard:       %.2f s\n", audioMinutes * 60);
    std::printf("cpu while playing: %.3f s (user %.3f, system %.3f)\n", cpu,
                double(after.ru_utime.tv_sec - before.ru_utime.tv_sec) + double(after.ru_utime.tv_usec - before.ru_utime.tv_usec) / 1e6,
                double(after.ru_stime.tv_sec - before.ru_stime.tv_sec) + double(after.ru_stime.tv_usec - before.ru_stime.tv_usec) / 1e6);
    std::printf("cpu per minute:    %.3f s\n", audioMinutes > 0 ? cpu / audioMinutes : 0.0);
    const double steadyMinutes = double(heardSectors - settledSectors) / kSectorsPerSecond / 60;
    if (settleSeconds > 0 && steadyMinutes > 0)
        std::printf("  after the first %d s: %.3f s\n", settleSeconds, (cpuSeconds(after) - cpuSeconds(settled)) / steadyMinutes);
    std::printf("cpu in all:        %.3f s\n", cpuSeconds(after));
    std::printf("peak rss:          %.1f MB\n", double(after.ru_maxrss) / 1024);
    return heardSectors > 0 ? 0 : 1;
}
