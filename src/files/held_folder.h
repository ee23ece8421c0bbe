// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "files/descriptors.h"

namespace rondalin {

// A folder the player keeps files in between runs (the title cache, the settings), held by
// its descriptor from the moment it is opened.
//
// The folder itself is never a link and must belong to this user; every file in it is read,
// written and removed relative to the descriptor, so renaming or swapping folders on the way
// to it afterwards cannot make us read or write anywhere else. A file is written as a new
// temporary, made exclusively and without following links, then renamed over its name: a link
// at that name is replaced, never followed, and a reader sees the old file or the new one,
// never half of one. A file is read only when it is a regular file of ours under a size cap,
// opened without following a link and without blocking.
class HeldFolder {
public:
    enum class Make { No, Yes };

    // Opens the folder at `path`, an absolute path. With Make::Yes a missing folder is made
    // (0700, its parents as the user's own would be), and the permission bits in `closedTo`
    // are taken away from it; with Make::No a folder that has any of them is refused.
    // Temporaries a crash left behind are removed. Null when there is no such folder of ours.
    static std::optional<HeldFolder> open(const std::filesystem::path &path, mode_t closedTo, Make make);

    // The file `name` when it is a regular file of ours of at most `maxBytes`.
    std::optional<std::string> read(const std::string &name, std::int64_t maxBytes) const;
    // Puts `content` in place as the file `name` (0600). False when nothing changed.
    bool replace(const std::string &name, std::string_view content);
    // Takes the entry `name` away, whatever it is (a link goes, not what it points to).
    bool remove(const std::string &name);

    struct Entry {
        std::string name;
        std::int64_t bytes = 0;
        // When it was last written, since the epoch; kept as the system gives it, since a
        // time far off in either direction is anyone's to set.
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
    };
    // The regular files of ours in the folder, temporaries left out.
    std::vector<Entry> files() const;

    // Removes files that `counts` names, oldest first, until at most `maxFiles` of them are
    // left and they hold at most `maxBytes` together.
    void removeOldest(const std::function<bool(std::string_view)> &counts, std::int64_t maxFiles,
                      std::int64_t maxBytes);

    // Removes the regular files of ours that `isLeftover` names, and our own temporaries.
    void removeLeftovers(const std::function<bool(std::string_view)> &isLeftover = {});

    // Whether the folder has been removed since it was opened, so that files put in it are lost.
    bool isGone() const;

    static bool isTemporary(std::string_view name);

private:
    explicit HeldFolder(UniqueFd fd) : m_fd(std::move(fd)) {}
    template <typename Visit>
    void forEachFileOfOurs(Visit visit) const;

    UniqueFd m_fd;
};

}  // namespace rondalin
