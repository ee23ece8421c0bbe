// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include <QTemporaryDir>

#include "device/drives/cdio_drive.h"
#include "device/drives/cdio_handle.h"
#include "device/drives/designation.h"

using namespace rondalin;
namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kSector = kBytesPerSector;

class HostileDir {
public:
    fs::path path(const std::string &name) const { return fs::path(m_dir.path().toStdString()) / name; }

    fs::path write(const std::string &name, std::string_view content) const
    {
        const fs::path file = path(name);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        return file;
    }

    // A bin of silence, sparse so that even a huge one costs nothing.
    fs::path bin(const std::string &name, std::uintmax_t bytes) const
    {
        const fs::path file = write(name, "");
        fs::resize_file(file, bytes);
        return file;
    }

    fs::path fifo(const std::string &name) const
    {
        const fs::path file = path(name);
        EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
        return file;
    }

    fs::path link(const std::string &name, const fs::path &target) const
    {
        const fs::path file = path(name);
        fs::create_symlink(target, file);
        return file;
    }

private:
    QTemporaryDir m_dir;
};

// A cue sheet `name`.cue over a bin `name`.bin of `sectors` sectors, the sheet's body after
// its FILE line given.
fs::path cueImage(const HostileDir &dir, const std::string &name, std::string_view body, std::uintmax_t sectors)
{
    dir.bin(name + ".bin", sectors * kSector);
    return dir.write(name + ".cue", "FILE \"" + name + ".bin\" BINARY\n" + std::string(body));
}

fs::path binOf(const fs::path &cue)
{
    return fs::path(cue).replace_extension(".bin");
}

std::string oneTrack(std::string_view track, std::string_view index = "00:00:00")
{
    return "  TRACK " + std::string(track) + " AUDIO\n    INDEX 01 " + std::string(index) + "\n";
}

}  // namespace

// One case for each way an image file has been seen to crash or hang a player on libcdio:
// each opens as no disc, or as a sane disc, at once, and libcdio never reports an assertion.
TEST(HostileImage, OpensAsNoDiscOrAsASaneDisc)
{
    HostileDir dir;
    const fs::path goodToc = dir.write("good.toc", "CD_DA\nTRACK AUDIO\nFILE \"good-toc.bin\" 0 00:02:00\n"
                                                   "TRACK AUDIO\nFILE \"good-toc.bin\" 00:02:00\n");
    dir.bin("good-toc.bin", 300 * kSector);

    struct Case {
        const char *name;
        std::function<fs::path()> make;
        int tracks;  // 0: opens as no disc
    };
    const Case kCases[] = {
        // libcdio indexes its track table with the first number and writes outside it.
        {"cue sheet starting at track 2", [&] { return cueImage(dir, "first2", oneTrack("02"), 100); }, 0},
        {"cue sheet starting at track 68 (57 bytes)",
         [&] { return dir.write("first68.cue", "FILE \"first68.bin\" BINARY\nTRACK 68 AUDIO\nINDEX 01 00:00:00\n"); },
         0},
        {"a gap in the track numbers",
         [&] { return cueImage(dir, "gap", oneTrack("01") + oneTrack("03", "00:01:00"), 200); }, 0},
        {"fields out of range",
         [&] {
             return cueImage(dir, "range", oneTrack("01") + oneTrack("02", "00:60:00") + oneTrack("03", "00:01:75"),
                             9000);
         },
         0},
        {"a track that starts past the end of the bin",
         [&] { return cueImage(dir, "past", oneTrack("01") + oneTrack("02", "10:00:00"), 100); }, 0},
        {"a bin larger than any CD", [&] { return cueImage(dir, "huge", oneTrack("01"), 451000); }, 0},
        {"a sheet larger than any sheet",
         [&] { return cueImage(dir, "long", oneTrack("01") + "REM " + std::string(300 * 1024, 'x') + "\n", 100); },
         0},
        // libcdio's toc parser divides by zero, frees what it never allocated and reads past its
        // tables on small files like these; they never reach it.
        {"toc without tracks (148 bytes)", [&] { return dir.write("empty.toc", "CD_DA\n" + std::string(141, ' ') + "\n"); }, 0},
        {"toc of a data file with no length",
         [&] {
             dir.bin("zero.bin", 0);
             return dir.write("zero.toc", "CD_ROM\nTRACK MODE1\nDATAFILE \"zero.bin\"\nTRACK AUDIO\nFILE \"zero.bin\" 0 0\n");
         },
         0},
        {"toc whose file is empty",
         [&] {
             dir.bin("nothing.bin", 0);
             return dir.write("nothing.toc", "CD_DA\nTRACK AUDIO\nFILE \"nothing.bin\" 0\n");
         },
         0},
        {"toc as written by cdrdao", [&] { return goodToc; }, 2},
        // libcdio's nrg parser asserts on a few kilobytes of nonsense; nrg images are not taken.
        {"nrg image (4.1 KB)",
         [&] { return dir.write("nero.nrg", std::string(4200, '\x5a') + "NER5" + std::string(8, '\0')); }, 0},
        // Opening a FIFO waits for a writer for good; a link to /dev/zero reads for ever.
        {"FIFO named like a cue sheet", [&] { return dir.fifo("fifo.cue"); }, 0},
        {"FIFO as the bin of a sane sheet",
         [&] {
             dir.fifo("fifobin.bin");
             return dir.write("fifobin.cue", "FILE \"fifobin.bin\" BINARY\n" + oneTrack("01"));
         },
         0},
        {"FIFO as a device path", [&] { return dir.fifo("drive"); }, 0},
        {"toc linked to /dev/zero", [&] { return dir.link("zero-link.toc", "/dev/zero"); }, 0},
        {"bin linked to /dev/zero",
         [&] {
             dir.link("zerobin.bin", "/dev/zero");
             return dir.write("zerobin.cue", "FILE \"zerobin.bin\" BINARY\n" + oneTrack("01"));
         },
         0},
        {"character device as a device path", [&] { return fs::path("/dev/zero"); }, 0},
        {"folder as a device path", [&] { return dir.path(""); }, 0},
        // A folder reads as one sector to libcdio, so it would play as a one-sector disc.
        {"folder as the bin of a sane sheet",
         [&] {
             fs::create_directory(dir.path("folderbin.bin"));
             return dir.write("folderbin.cue", "FILE \"folderbin.bin\" BINARY\n" + oneTrack("01"));
         },
         0},
        // 2.2 s for libcdio to turn one away; turned away here before anything reads it.
        {"1 GiB toc", [&] { return dir.bin("giant.toc", std::uintmax_t{1} << 30); }, 0},
        {"sane cue sheet whose first track starts 2 s into the bin",
         [&] { return cueImage(dir, "late", oneTrack("01", "00:02:00") + oneTrack("02", "00:03:00"), 300); }, 2},
        {"sane cue sheet with CD-TEXT, flags and a pregap",
         [&] {
             return cueImage(dir, "sane",
                             "TITLE \"Disc\"\nPERFORMER \"Someone\"\n  TRACK 01 AUDIO\n    FLAGS DCP\n"
                             "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 00 00:01:00\n"
                             "    INDEX 01 00:01:02\n",
                             200);
         },
         2},
    };
    const std::uint64_t assertionsBefore = CdioHandle::libraryAssertions();
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const auto drive = CdioDrive::open(QString::fromStdString(c.make().string()));
        const auto toc = drive ? drive->readToc() : std::nullopt;
        if (c.tracks == 0) {
            EXPECT_FALSE(toc);
            continue;
        }
        ASSERT_TRUE(toc);
        ASSERT_EQ(toc->tracks.size(), static_cast<std::size_t>(c.tracks));
        for (std::size_t i = 0; i < toc->tracks.size(); ++i) {
            EXPECT_EQ(toc->tracks[i].number, static_cast<int>(i + 1));
            EXPECT_LT(toc->tracks[i].startLsn, toc->leadOutLsn);
        }
        std::vector<std::byte> pcm(kBytesPerSector);
        EXPECT_TRUE(drive->readAudio(toc->leadOutLsn - 1, 1, pcm));
        EXPECT_FALSE(drive->readAudio(toc->leadOutLsn, 1, pcm));
    }
    EXPECT_EQ(CdioHandle::libraryAssertions(), assertionsBefore);
}

// Names and shapes that a probe of the player found taken or turned away oddly: names with
// quotes, line breaks and Latin-1 bytes open as the images they are; a link to a link to an
// image opens it, a loop of links opens nothing; a sheet of 1000 tracks and toc files with
// CD_TEXT blocks nested inside one another open as no disc or as their sane tracks, at once.
TEST(HostileImage, OddNamesLinkChainsAndOversizedSheets)
{
    HostileDir dir;
    const auto good = [&](const std::string &name) {
        return cueImage(dir, name, oneTrack("01") + oneTrack("02", "00:01:00"), 150);
    };
    // A good image "disc.cue" in a folder of its own named `folder`.
    const auto goodIn = [&](const std::string &folder, const std::string &name = "disc") {
        fs::create_directory(dir.path(folder));
        dir.bin(folder + "/" + name + ".bin", 150 * kSector);
        return dir.write(folder + "/" + name + ".cue",
                         "FILE \"" + name + ".bin\" BINARY\n" + oneTrack("01") + oneTrack("02", "00:01:00"));
    };
    const auto thousandTracks = [] {
        std::string body;
        for (int n = 1; n <= 1000; ++n) {
            char line[64];
            std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 %02d:%02d:%02d\n", n % 100, n / 4500,
                          n / 75 % 60, n % 75);
            body += line;
        }
        return body;
    };
    struct Case {
        const char *name;
        std::function<fs::path()> make;
        int tracks;  // 0: opens as no disc
    };
    const Case kCases[] = {
        {"quotes in the folder's name", [&] { return goodIn("say \"cheese\""); }, 2},
        {"a newline in the folder's name", [&] { return goodIn("two\nlines"); }, 2},
        {"a carriage return in the folder's name", [&] { return goodIn("back\rwards"); }, 2},
        {"Latin-1 bytes in the folder's and the image's names",
         [&] { return goodIn("caf\xE9", "d\xE9j\xE0"); }, 2},
        {"a quote in the name, without spaces", [&] {
             dir.bin("say\"cheese\".bin", 150 * kSector);
             return dir.write("say\"cheese\".cue", "FILE say\"cheese\".bin BINARY\n" + oneTrack("01"));
         }, 1},
        // A cue sheet cannot name such a bin: it is turned away, never misread.
        {"a quote and a space in the name", [&] { return good("say \"cheese\""); }, 0},
        {"a newline in the name", [&] { return good("two\nlines"); }, 0},
        {"a link to a link to a link to an image",
         [&] {
             const fs::path real = good("chained");
             dir.link("chain-3.cue", real);
             dir.link("chain-2.cue", dir.path("chain-3.cue"));
             dir.link("chain-2.bin", binOf(real));
             dir.link("chain-1.bin", dir.path("chain-2.bin"));
             return dir.link("chain-1.cue", dir.path("chain-2.cue"));
         },
         2},
        {"a loop of links",
         [&] {
             dir.link("loop-a.cue", dir.path("loop-b.cue"));
             return dir.link("loop-b.cue", dir.path("loop-a.cue"));
         },
         0},
        {"a sheet of 1000 tracks", [&] { return cueImage(dir, "thousand", thousandTracks(), 2000); }, 0},
        {"a sheet of 99 tracks, the most a disc has",
         [&] {
             std::string body;
             for (int n = 1; n <= 99; ++n) {
                 char track[8];
                 char start[16];
                 std::snprintf(track, sizeof track, "%02d", n);
                 std::snprintf(start, sizeof start, "%02d:%02d:00", (n - 1) / 60, (n - 1) % 60);
                 body += oneTrack(track, start);
             }
             return cueImage(dir, "ninety-nine", body, 100 * 75);
         },
         99},
        {"toc with CD_TEXT blocks nested in CD_TEXT blocks",
         [&] {
             dir.bin("nested.bin", 300 * kSector);
             return dir.write("nested.toc",
                              "CD_DA\nCD_TEXT { LANGUAGE_MAP { 0 : EN }\n LANGUAGE 0 { TITLE \"Disc\"\n"
                              "  CD_TEXT { LANGUAGE 0 { TITLE { \"deeper\" { { } } } } } } }\n"
                              "TRACK AUDIO\nCD_TEXT { LANGUAGE 0 { TITLE \"One\" { { { } } } } }\n"
                              "FILE \"nested.bin\" 0 00:02:00\nTRACK AUDIO\nFILE \"nested.bin\" 00:02:00 00:02:00\n");
         },
         -1},
        {"toc of 1000 tracks",
         [&] {
             dir.bin("many.bin", 1000 * kSector);
             std::string toc = "CD_DA\n";
             for (int n = 0; n < 1000; ++n)
                 toc += "TRACK AUDIO\nFILE \"many.bin\" " + std::to_string(n * 2352) + " 2352\n";
             return dir.write("many.toc", toc);
         },
         0},
    };
    const std::uint64_t assertionsBefore = CdioHandle::libraryAssertions();
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make().string();
        const auto drive = CdioDrive::open(designationFromBytes(QByteArrayView(path.data(), static_cast<qsizetype>(path.size()))));
        const auto toc = drive ? drive->readToc() : std::nullopt;
        // -1: either is sound, as long as what opens is a sane disc.
        if (c.tracks == 0) {
            EXPECT_FALSE(toc);
        } else if (c.tracks > 0) {
            EXPECT_TRUE(toc);
            EXPECT_EQ(toc ? toc->tracks.size() : 0, static_cast<std::size_t>(c.tracks));
        }
        if (toc) {
            std::vector<std::byte> pcm(kBytesPerSector);
            EXPECT_TRUE(drive->readAudio(toc->leadOutLsn - 1, 1, pcm));
        }
    }
    EXPECT_EQ(CdioHandle::libraryAssertions(), assertionsBefore);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    fs::remove_all(dir.path("caf\xE9"));
}

// libcdio reads a sheet the player writes into a private folder; the folder is gone once the
// image is open, so a player that is killed leaves nothing behind.
TEST(HostileImage, AnOpenImageLeavesNoFolderBehind)
{
    HostileDir dir;
    const fs::path cue = cueImage(dir, "tidy", oneTrack("01") + oneTrack("02", "00:01:00"), 150);
    QTemporaryDir runtime;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());

    const auto drive = CdioDrive::open(QString::fromStdString(cue.string()));
    const bool empty = fs::is_empty(runtime.path().toStdString());
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");

    ASSERT_TRUE(drive);
    EXPECT_TRUE(empty);
    std::vector<std::byte> pcm(2 * kBytesPerSector);
    EXPECT_TRUE(drive->readAudio(148, 2, pcm));
    EXPECT_TRUE(drive->readAudio(0, 2, pcm));
}
