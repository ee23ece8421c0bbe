// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace rondalin {

// A file descriptor closed when it goes out of scope.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    // Closes it; false when the close reported an error (a write that did not reach the disk).
    bool reset();

private:
    int m_fd = -1;
};

// `bytes` as a file in memory that nobody can change any more (sealed against writes and size
// changes), for a program elsewhere to read as a file of ours: by the path heldFilePath gives.
// No descriptor when the system makes none.
UniqueFd sealedCopy(std::string_view bytes);
// The path that leads to the file open as `fd` in this process, whatever becomes of the names
// on the way to where it was opened: /proc/<pid>/fd/<fd>, which the kernel resolves to the open
// file itself. Another program of the same user opens the very file by it.
std::string heldFilePath(int fd);

// Writes all of `bytes` to `fd`, going on after an interrupted or short write.
bool writeAll(int fd, std::string_view bytes);

// `count` letters and digits from the system's random source; empty when it fails.
std::string randomLetters(std::size_t count);

}  // namespace rondalin
