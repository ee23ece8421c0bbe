// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rondalin {

// A folder of our own for the files libcdio is given, held by its descriptor.
//
// It is made in the session's runtime folder when that is ours and closed to everyone else
// (0700), else in the temporary folder when that is ours and 0700 too, or shared but sticky
// and the system's, so that nobody else can move or replace what we make there. Every file in
// it is made relative to the folder's descriptor, exclusively and without following links, and
// named to others through /proc/self/fd, so no one who renames or swaps folders meanwhile can
// make us write elsewhere or make libcdio read anything but what we wrote. Its name in the
// base folder is never used again after it has been opened.
class PrivateFolder {
public:
    ~PrivateFolder();
    PrivateFolder(PrivateFolder &&other) noexcept;
    PrivateFolder &operator=(PrivateFolder &&other) noexcept;
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;

    // Null when no base folder passes the checks or the folder cannot be made.
    static std::optional<PrivateFolder> create();

    // Writes a new file `name` holding `content`; false when one is there already or the
    // write fails.
    bool writeFile(std::string_view name, std::string_view content);
    // Makes `name` a link to `target`.
    bool makeLink(std::string_view name, std::string_view target);

    // The path by which anyone opens `name` in this folder, through the folder's descriptor.
    std::string pathOf(std::string_view name) const;

    // Whether every entry made here is still the file or link that was made.
    bool holdsWhatWasMade() const;

private:
    struct Base {
        std::string path;
        bool sharedSticky = false;  // whether a sticky folder of the system's will do
    };
    // The base folders tried, in order: $XDG_RUNTIME_DIR, $TMPDIR, /tmp.
    static std::vector<Base> candidateBases();
    // Whether the folder open at `fd` may hold our private folder: ours and 0700, or, where
    // `sharedSticky` allows it, a sticky folder of the system's (as /tmp is).
    static bool isSafeBase(int fd, bool sharedSticky);

    struct Made {
        std::string name;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::string linkTarget;  // for a link
    };

    PrivateFolder(int base, int folder, std::string name, std::uint64_t device, std::uint64_t inode);
    void remove();

    int m_base = -1;    // the folder it was made in, to take its name away again
    int m_folder = -1;
    std::string m_name;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    std::vector<Made> m_made;
};

}  // namespace rondalin
