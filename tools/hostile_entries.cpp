#include "hostile_entries.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace rondalin {

namespace {

bool writeFile(const std::filesystem::path &path, const std::string &content)
{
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
    if (::mkfifo(entries[0].c_str(), 0600) != 0 || ::mkfifo(entries[1].c_str(), 0600) != 0)
        return std::nullopt;
    std::error_code error;
    std::filesystem::create_symlink("/dev/zero", entries[2], error);
    if (error || !writeFile(entries[3], ""))
        return std::nullopt;
    std::filesystem::resize_file(entries[3], std::uintmax_t{1} << 30, error);
    if (error)
        return std::nullopt;
    const bool written = writeFile(entries[4], "FILE \"first68.bin\" BINARY\nTRACK 68 AUDIO\nINDEX 01 00:00:00\n")
                         && writeFile(folder / "first68.bin", std::string(4 * 2352, '\0'))
                         && writeFile(entries[5], "CD_DA\n") && writeFile(entries[6], std::string(4200, 'Z') + "NER5");
    if (!written)
        return std::nullopt;
    return entries;
}

}  // namespace rondalin
