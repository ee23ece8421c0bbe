// SPDX-License-Identifier: GPL-3.0-or-later
// A long soak of the whole window in one process: an accelerated hour of use. Two disc images
// of short tracks (3 s and 2 s, so that tracks change some eighty times as often as on a real
// disc), random play on, and a click every 0.2 to 0.5 s on what a user clicks: the track
// buttons, the transport buttons, the toolbar (Reload among it), the scroll bar, the drive box
// (a drive change); now and then the second image is written afresh under the player, which
// reads it as a new disc. Every 10 s it prints the resident memory, the heap in use, the
// resident part of libpulse's shared-memory pool, open descriptors and threads, and at the end
// the rise of each after warm-up and its slope. A rise of resident memory with a flat heap is
// pages touched for the first time (the pool, thread stacks, allocator arenas), not a leak.
//
//     [tests/support/with-pulse] build-asan/bench/soak-bench [MINUTES] [WARMUP-MINUTES]
//
// Meant for the sanitizer build (scripts/build with -DRONDALIN_SANITIZE=ON): with leak checking
// on (ASan's default), any leak is reported when it ends; the heap column counts glibc's
// allocator and so means something only on the release build. Without a sound server it plays
// into the silent clock output.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/form.h"
#include "device/audio/system_audio_output.h"
#include "device/drives/drive_catalog.h"
#include "disc_image_writer.h"

using namespace rondalin;
namespace fs = std::filesystem;

namespace {

struct Sample {
    double minutes = 0;
    long rssKb = 0;
    long heapKb = 0;
    long heldKb = 0;
    long poolKb = 0;
    long fds = 0;
    long threads = 0;
    long arenas = 0;
    long clicks = 0;
};

long statusField(const char *name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(name) + ":";
    while (std::getline(status, line)) {
        if (line.starts_with(key))
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    }
    return -1;
}

// What the program holds from malloc (small blocks in use plus mapped large ones), apart from the
// pages the allocator keeps free and the libraries' own mappings that resident memory also counts.
long heapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// What the allocator has taken from the system in all its arenas, free blocks included.
long heapHeldKb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.arena + info.hblkhd) / 1024);
}

// Resident pages of libpulse's shared-memory pools. Each pool is a 64 MiB mapping whose pages are
// touched as blocks of audio are handed to the server; a block is back in the pool's free list
// once the server lets it go, so the pages touched follow the most audio ever in flight at once
// (a stream's 4 s buffer, more while a stopped stream's blocks are still held by the server as a
// new one fills) and level off there.
long soundPoolKb()
{
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inPool = false;
    long total = 0;
    while (std::getline(maps, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') != std::string::npos
            && line.find(' ') > line.find('-'))
            inPool = line.find("memfd:pulseaudio") != std::string::npos || line.find("/pulse-shm-") != std::string::npos;
        else if (inPool && line.starts_with("Rss:"))
            total += std::strtol(line.c_str() + 4, nullptr, 10);
    }
    return total;
}

// glibc's malloc arenas besides the main one: each is a 64 MiB-aligned reservation of which it
// touches what it uses. A thread that allocates takes a free arena, or makes a new one when
// all are taken (up to eight for each core), and gives it back when it ends; so their number
// follows the most threads that have allocated at once, and with it the memory they hold.
long mallocArenas()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    long count = 0;
    constexpr unsigned long kHeapAlignment = 64ul << 20;
    while (std::getline(maps, line)) {
        const unsigned long start = std::strtoul(line.c_str(), nullptr, 16);
        const bool anonymous = line.find('/') == std::string::npos && line.find('[') == std::string::npos;
        if (anonymous && start % kHeapAlignment == 0 && line.find(" rw-p ") != std::string::npos)
            ++count;
    }
    return count;
}

long openDescriptors()
{
    long count = 0;
    std::error_code error;
    for (auto it = fs::directory_iterator("/proc/self/fd", error); !error && it != fs::directory_iterator();
         it.increment(error))
        ++count;
    return count;
}

DiscImageLayout shortTracks(int tracks, int seconds)
{
    DiscImageLayout disc;
    for (int i = 0; i < tracks; ++i)
        disc.tracks.push_back({seconds * 75, false});
    return disc;
}

// Least-squares slope of one figure (resident memory or heap in use), in kB a minute.
double slope(const std::vector<Sample> &samples, long Sample::*figure)
{
    if (samples.size() < 2)
        return 0;
    double meanX = 0;
    double meanY = 0;
    for (const Sample &s : samples) {
        meanX += s.minutes;
        meanY += static_cast<double>(s.*figure);
    }
    meanX /= static_cast<double>(samples.size());
    meanY /= static_cast<double>(samples.size());
    double num = 0;
    double den = 0;
    for (const Sample &s : samples) {
        num += (s.minutes - meanX) * (static_cast<double>(s.*figure) - meanY);
        den += (s.minutes - meanX) * (s.minutes - meanX);
    }
    return den > 0 ? num / den : 0;
}

// The offscreen platform says so at every resize of the window; nothing else is dropped.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
    const double warmup = argc > 2 ? std::atof(argv[2]) : std::min(2.0, minutes / 3);
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const fs::path at(dir.path().toStdString());
    const fs::path first = at / "twelve.cue";
    const fs::path second = at / "five.cue";
    if (!writeDiscImage(first, shortTracks(12, 3)) || !writeDiscImage(second, shortTracks(5, 2))) {
        std::fprintf(stderr, "could not write the disc images\n");
        return 1;
    }
    const QStringList drives = {QString::fromStdString(first.string()), QString::fromStdString(second.string())};

    std::vector<Sample> samples;
    long clicks = 0;
    long reloads = 0;
    long driveChanges = 0;
    long rewrites = 0;
    {
        DeviceOptions options;
        options.opener = cdioDriveOpener();
        options.outputFactory = &makeSystemAudioOutput;
        Form form(drives, std::move(options));
        form.Form_Load();
        form.show();
        QTest::mouseClick(form.Toolbar1->button(3), Qt::LeftButton);  // random play
        QTest::mouseClick(form.Toolbar1->button(2), Qt::LeftButton);  // the track list

        std::mt19937 random(20261221);
        std::uniform_int_distribution<int> pause(200, 500);
        std::uniform_int_distribution<int> pick(0, 99);
        const MediaControl::Button transport[] = {MediaControl::Button::Prev, MediaControl::Button::Next,
                                                  MediaControl::Button::Play, MediaControl::Button::Pause,
                                                  MediaControl::Button::Stop, MediaControl::Button::Eject};
        QElapsedTimer clock;
        clock.start();
        double nextSample = 0;
        std::printf("%8s %8s %10s %10s %10s %10s %6s %8s %7s\n", "minutes", "clicks", "rss_kb", "heap_kb", "held_kb",
                    "pool_kb", "fds", "threads", "arenas");
        while (clock.elapsed() < static_cast<qint64>(minutes * 60000)) {
            const double now = static_cast<double>(clock.elapsed()) / 60000.0;
            if (now >= nextSample) {
                samples.push_back({now, statusField("VmRSS"), heapInUseKb(), heapHeldKb(), soundPoolKb(),
                                   openDescriptors(), statusField("Threads"), mallocArenas(), clicks});
                const Sample &s = samples.back();
                std::printf("%8.2f %8ld %10ld %10ld %10ld %10ld %6ld %8ld %7ld\n", s.minutes, s.clicks, s.rssKb,
                            s.heapKb, s.heldKb, s.poolKb, s.fds, s.threads, s.arenas);
                std::fflush(stdout);
                nextSample += 10.0 / 60.0;
            }
            const int what = pick(random);
            if (what < 40) {
                QTest::mouseClick(form.z(1 + what % kTrackButtonCount), Qt::LeftButton);
            } else if (what < 75) {
                QTest::mouseClick(form.findChild<MediaButtons *>()->button(transport[what % 6]), Qt::LeftButton);
            } else if (what < 83) {
                QTest::mouseClick(form.Toolbar1->button(1), Qt::LeftButton);
                ++reloads;
            } else if (what < 87) {
                QTest::mouseClick(form.Toolbar1->button(2 + what % 2), Qt::LeftButton);
            } else if (what < 92) {
                form.x->bar()->triggerAction(what % 2 ? QAbstractSlider::SliderSingleStepAdd
                                                      : QAbstractSlider::SliderSingleStepSub);
            } else if (what < 98) {
                const int other = 1 - form.Drive1->currentIndex();
                form.Drive1->setCurrentIndex(other);
                emit form.Drive1->activated(other);
                ++driveChanges;
            } else {
                // The second image made again with another length: a new disc under the player.
                writeDiscImage(second, shortTracks(4 + what % 2, 2));
                ++rewrites;
            }
            ++clicks;
            QTest::qWait(pause(random));
        }
        form.close();
    }

    std::vector<Sample> settled;
    for (const Sample &s : samples) {
        if (s.minutes >= warmup)
            settled.push_back(s);
    }
    std::printf("\n%ld clicks in %.1f min (%ld reloads, %ld drive changes, %ld images rewritten)\n", clicks, minutes,
                reloads, driveChanges, rewrites);
    if (samples.empty() || settled.empty())
        return 0;
    const auto [lowFd, highFd] = std::minmax_element(settled.begin(), settled.end(),
                                                     [](const Sample &a, const Sample &b) { return a.fds < b.fds; });
    const auto [lowThreads, highThreads] = std::minmax_element(
        settled.begin(), settled.end(), [](const Sample &a, const Sample &b) { return a.threads < b.threads; });
    std::printf("resident memory: %ld kB at start, %ld kB after %.1f min of warm-up, %ld kB at the end\n",
                samples.front().rssKb, settled.front().rssKb, warmup, settled.back().rssKb);
    std::printf("after warm-up: %+ld kB in all, slope %+.1f kB/min\n", settled.back().rssKb - settled.front().rssKb,
                slope(settled, &Sample::rssKb));
    std::printf("heap in use: %ld kB after warm-up, %ld kB at the end, %+ld kB in all, slope %+.1f kB/min\n",
                settled.front().heapKb, settled.back().heapKb, settled.back().heapKb - settled.front().heapKb,
                slope(settled, &Sample::heapKb));
    std::printf("heap held from the system, free blocks included: %+ld kB after warm-up\n",
                settled.back().heldKb - settled.front().heldKb);
    std::printf("sound server's shared pool (resident): %ld kB after warm-up, %ld kB at the end, %+ld kB in all, "
                "slope %+.1f kB/min\n",
                settled.front().poolKb, settled.back().poolKb, settled.back().poolKb - settled.front().poolKb,
                slope(settled, &Sample::poolKb));
    // What resident memory gains beside the heap and the pool: pages of code and data touched
    // for the first time, fonts, the allocator's free pages.
    std::printf("resident memory less heap and pool: %+ld kB after warm-up\n",
                (settled.back().rssKb - settled.back().heapKb - settled.back().poolKb)
                    - (settled.front().rssKb - settled.front().heapKb - settled.front().poolKb));
    std::printf("descriptors after warm-up: %ld to %ld; threads: %ld to %ld\n", lowFd->fds, highFd->fds,
                lowThreads->threads, highThreads->threads);
    std::printf("malloc arenas besides the main one: %ld after warm-up, %ld at the end\n", settled.front().arenas,
                settled.back().arenas);
    return 0;
}
