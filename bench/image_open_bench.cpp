// SPDX-License-Identifier: GPL-3.0-or-later
// How long CdioDrive::open takes for each kind of hostile image, and for a good one: the
// player's start-up opens the last drive listed up to three times, so a refusal must be cheap.
// Prints microseconds per open.
//
//     build/bench/image-open-bench [OPENS]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "device/drives/cdio_drive.h"
#include "disc_image_writer.h"
#include "hostile_entries.h"

using namespace rondalin;
namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    const int opens = argc > 1 ? std::atoi(argv[1]) : 200;
    if (opens <= 0) {
        std::fprintf(stderr, "usage: image-open-bench [OPENS]\n");
        return 2;
    }
    QTemporaryDir dir;
    const fs::path at(dir.path().toStdString());
    DiscImageLayout good;
    for (int i = 0; i < 12; ++i)
        good.tracks.push_back({75 * 30, false});
    if (!writeDiscImage(at / "good.cue", good))
        return 1;
    const auto hostile = writeHostileEntries(at);
    if (!hostile)
        return 1;

    std::vector<fs::path> entries = {at / "good.cue"};
    entries.insert(entries.end(), hostile->begin(), hostile->end());
    entries.push_back("/dev/zero");
    for (const fs::path &path : entries) {
        const std::string entry = path.parent_path() == at ? path.filename().string() : path.string();
        const QString designation = QString::fromStdString(path.string());
        bool opened = false;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < opens; ++i)
            opened = CdioDrive::open(designation) != nullptr;
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        std::printf("%-12s %-9s %9.1f us per open\n", entry.c_str(), opened ? "opens" : "refused", spent.count() / opens);
    }
    return 0;
}
