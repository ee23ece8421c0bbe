// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rondalin {

// A file held open for reading, and only when it proved to be a regular file of a bounded size.
//
// It is opened without blocking and without becoming a controlling terminal, then checked on
// the open descriptor, so a FIFO, a device, or a link to one is turned away before anything
// reads from it, and the file cannot be swapped between the check and the reads.
class CheckedFile {
public:
    ~CheckedFile();
    CheckedFile(CheckedFile &&other) noexcept;
    CheckedFile &operator=(CheckedFile &&other) noexcept;
    CheckedFile(const CheckedFile &) = delete;
    CheckedFile &operator=(const CheckedFile &) = delete;

    // Null when `path` is not a regular file that can be read, or holds more than `maxBytes`.
    static std::optional<CheckedFile> open(const std::filesystem::path &path, std::int64_t maxBytes);
    // The same for `name` in the folder open at `folder`; a link at `name` is not followed.
    static std::optional<CheckedFile> openIn(int folder, const std::string &name, std::int64_t maxBytes);

    std::int64_t size() const { return m_size; }
    int descriptor() const { return m_fd; }
    // Whether the file belongs to the user the program runs as.
    bool isOurs() const;

    // The whole file, as large as it was when opened; null when it changed size under us.
    std::optional<std::string> readAll() const;

    // Whether `path` names this very file (not a copy of it).
    bool isSameFileAs(const std::filesystem::path &path) const;

private:
    CheckedFile(int fd, std::int64_t size, std::uint64_t device, std::uint64_t inode, std::uint32_t owner);
    // Takes `fd` when it is a regular file of at most `maxBytes`, else closes it.
    static std::optional<CheckedFile> take(int fd, std::int64_t maxBytes);

    int m_fd = -1;
    std::int64_t m_size = 0;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    std::uint32_t m_owner = 0;
};

// Whether `path` is a block device, the only kind of node a CD drive is. Asked without opening
// it, so a FIFO cannot block and no device sees an open it did not ask for.
bool isBlockDevice(const std::string &path);

}  // namespace rondalin
