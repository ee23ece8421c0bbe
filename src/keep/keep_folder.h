// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/descriptors.h"

namespace rondalin {

// The album's folder a disc is saved into, held by its descriptor from the moment it is made
// or found: every file is written relative to it, so a folder renamed or replaced by a link
// while saving cannot send a file anywhere else. A file is written as an exclusive temporary
// (".rondalin-….part", never following a link), synced, and then given its name only where no
// entry has it yet: a name taken is never overwritten, the next free "Name (2)" is used.
class KeepFolder {
public:
    // The folder `albumName` inside `base` (an absolute path, the user's music folder or the
    // folder they chose: the way to it is theirs), made when missing (0755, as the user's own
    // folders are). Null when `base` is not a folder, or `albumName` is a link or not a folder of
    // ours.
    static std::optional<KeepFolder> open(const std::filesystem::path &base, const std::string &albumName);

    // What the file system says may still be written there, in bytes; null when it does not say.
    std::optional<std::int64_t> freeBytes() const;

    struct Temporary {
        UniqueFd fd;
        std::string name;
    };
    std::optional<Temporary> makeTemporary();

    // Gives `temporary` (already synced and closed) the first free name of `name`,
    // `numberedName(name, 2)`, … and syncs the folder; the name taken, or null when none could
    // be (the temporary is then still there, for the caller to discard).
    std::optional<std::string> keep(const std::string &temporary, const std::string &name);
    // Removes a temporary of ours.
    void discard(const std::string &temporary);

    // `content` written, synced and kept under the first free name of `name`; that name, or null.
    std::optional<std::string> writeNew(const std::string &name, std::string_view content);

    int descriptor() const { return m_fd.get(); }

private:
    explicit KeepFolder(UniqueFd fd) : m_fd(std::move(fd)) {}
    UniqueFd m_fd;
};

}  // namespace rondalin
