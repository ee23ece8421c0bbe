// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostile_entries.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace rondalin {

namespace {

bool writeFile(const std::filesystem::path &path, const std::string &content)
{
    // A failed open or write leaves the stream in error, so the one test after the flush covers
    // all the steps.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out.flush());
}

}  // namespace

std::optional<std::vector<std::filesystem::path>> writeHostileEntries(const std::filesystem::path &folder)
{
    const std::vector<std::filesystem::path> entries = {
        folder / "fifo.cue",    folder / "fifo-drive", folder / "zero.toc", folder / "giant.toc",
        folder / "first68.cue", folder / "empty.toc",  folder / "nero.nrg"};
    // mkfifo fails on a name that exists, so the folder must be fresh: a second run in it returns
    // nothing.
    if (::mkfifo(entries[0].c_str(), 0600) != 0 || ::mkfifo(entries[1].c_str(), 0600) != 0)
        return std::nullopt;
    std::error_code error;
    std::filesystem::create_symlink("/dev/zero", entries[2], error);
    if (error || !writeFile(entries[3], ""))
        return std::nullopt;
    // resize_file needs an existing file, hence the empty write before it. The added length is a
    // hole that reads as zeros.
    std::filesystem::resize_file(entries[3], std::uintmax_t{1} << 30, error);
    if (error)
        return std::nullopt;
    // The first68 sheet has a real bin of four sectors, so its track number is the only odd thing
    // about it.
    const bool written = writeFile(entries[4], "FILE \"first68.bin\" BINARY\nTRACK 68 AUDIO\nINDEX 01 00:00:00\n")
                         && writeFile(folder / "first68.bin", std::string(4 * 2352, '\0'))
                         && writeFile(entries[5], "CD_DA\n") && writeFile(entries[6], std::string(4200, 'Z') + "NER5");
    if (!written)
        return std::nullopt;

    // Shapes a probe found taken or turned away oddly: a loop of links, a sheet of 1000 tracks,
    // CD_TEXT blocks nested in one another, sheets whose names a FILE line cannot give.
    std::string thousand = "FILE \"thousand.bin\" BINARY\n";
    for (int n = 1; n <= 1000; ++n) {
        char line[64];
        // Track numbers wrap to two digits, 100 becoming 00. Each index is one frame after the
        // last, up to 00:13:25 for n = 1000, well inside the bin of 2000 sectors.
        std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 %02d:%02d:%02d\n", n % 100, n / 4500,
                      n / 75 % 60, n % 75);
        thousand += line;
    }
    const std::vector<std::filesystem::path> odd = {folder / "loop-a.cue", folder / "thousand.cue",
                                                    folder / "nested.toc", folder / "say \"cheese\".cue",
                                                    folder / "two\nlines.cue"};
    // A link can be made before its target exists, so loop-a may come first.
    std::filesystem::create_symlink(folder / "loop-b.cue", odd[0], error);
    if (!error)
        std::filesystem::create_symlink(odd[0], folder / "loop-b.cue", error);
    const std::string sheet = "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    const bool oddWritten =
        !error && writeFile(odd[1], thousand) && writeFile(folder / "thousand.bin", std::string(2000 * 2352, '\0'))
        && writeFile(odd[2], "CD_DA\nCD_TEXT { LANGUAGE 0 { TITLE \"x\" CD_TEXT { LANGUAGE 0 { TITLE { { } } } } } }\n"
                             "TRACK AUDIO\nFILE \"nested.bin\" 0\n")
        && writeFile(folder / "nested.bin", std::string(4 * 2352, '\0')) && writeFile(odd[3], sheet)
        && writeFile(folder / "say \"cheese\".bin", std::string(4 * 2352, '\0')) && writeFile(odd[4], sheet)
        && writeFile(folder / "two\nlines.bin", std::string(4 * 2352, '\0'));
    if (!oddWritten)
        return std::nullopt;
    // Bins and loop-b are helpers and stay out of the result, which holds 12 paths.
    std::vector<std::filesystem::path> all = entries;
    all.insert(all.end(), odd.begin(), odd.end());
    return all;
}

}  // namespace rondalin
