// How long CdioDrive::open takes for each kind of hostile image, and for a good one: the
// player's start-up opens the last drive listed up to three times, so a refusal must be cheap.
// Prints microseconds per open.
//
//     build/bench/image-open-bench [OPENS]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>

#include <QTemporaryDir>

#include "device/drives/cdio_drive.h"
#include "disc_image_writer.h"

using namespace rondalin;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

}  // namespace

int main(int argc, char **argv)
{
    const int opens = argc > 1 ? std::atoi(argv[1]) : 200;
    if (opens <= 0) {
        std::fprintf(stderr, "usage: image-open-bench [OPENS]\n");
        return 2;
    }
    QTemporaryDir dir;
    const fs::path at(dir.path().toStdString());
    DiscImageSpec good;
    for (int i = 0; i < 12; ++i)
        good.tracks.push_back({75 * 30, false});
    if (!writeDiscImage(at / "good.cue", good))
        return 1;
    ::mkfifo((at / "fifo.cue").c_str(), 0600);
    ::mkfifo((at / "fifo-drive").c_str(), 0600);
    fs::create_symlink("/dev/zero", at / "zero.toc");
    writeFile(at / "giant.toc", "");
    fs::resize_file(at / "giant.toc", std::uintmax_t{1} << 30);
    writeFile(at / "first68.cue", "FILE \"first68.bin\" BINARY\nTRACK 68 AUDIO\nINDEX 01 00:00:00\n");
    writeFile(at / "first68.bin", std::string(4 * 2352, '\0'));
    writeFile(at / "empty.toc", "CD_DA\n");
    writeFile(at / "nero.nrg", std::string(4200, 'Z') + "NER5");

    const char *const kEntries[] = {"good.cue", "fifo.cue", "fifo-drive", "zero.toc", "giant.toc",
                                    "first68.cue", "empty.toc", "nero.nrg", "/dev/zero"};
    for (const char *entry : kEntries) {
        const fs::path path = entry[0] == '/' ? fs::path(entry) : at / entry;
        const QString designation = QString::fromStdString(path.string());
        bool opened = false;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < opens; ++i)
            opened = CdioDrive::open(designation) != nullptr;
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        std::printf("%-12s %-9s %9.1f us per open\n", entry, opened ? "opens" : "refused", spent.count() / opens);
    }
    return 0;
}
