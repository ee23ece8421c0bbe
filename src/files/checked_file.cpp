// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/checked_file.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rondalin {

CheckedFile::CheckedFile(int fd, std::int64_t size, std::uint64_t device, std::uint64_t inode, std::uint32_t owner)
    : m_fd(fd), m_size(size), m_device(device), m_inode(inode), m_owner(owner)
{
}

CheckedFile::~CheckedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

CheckedFile::CheckedFile(CheckedFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_size(other.m_size),
      m_device(other.m_device),
      m_inode(other.m_inode),
      m_owner(other.m_owner)
{
}

CheckedFile &CheckedFile::operator=(CheckedFile &&other) noexcept
{
    if (this != &other) {
        CheckedFile old(std::move(*this));
        m_fd = std::exchange(other.m_fd, -1);
        m_size = other.m_size;
        m_device = other.m_device;
        m_inode = other.m_inode;
        m_owner = other.m_owner;
    }
    return *this;
}

std::optional<CheckedFile> CheckedFile::take(int fd, std::int64_t maxBytes)
{
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 || info.st_size > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    return CheckedFile(fd, info.st_size, info.st_dev, info.st_ino, info.st_uid);
}

std::optional<CheckedFile> CheckedFile::open(const std::filesystem::path &path, std::int64_t maxBytes)
{
    if (path.empty())
        return std::nullopt;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for good.
    return take(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC), maxBytes);
}

std::optional<CheckedFile> CheckedFile::openIn(int folder, const std::string &name, std::int64_t maxBytes)
{
    if (folder < 0 || name.empty())
        return std::nullopt;
    return take(::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC), maxBytes);
}

bool CheckedFile::isOurs() const
{
    return m_owner == ::geteuid();
}

std::optional<std::string> CheckedFile::readAll() const
{
    std::string text(static_cast<std::size_t>(m_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::pread(m_fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;  // cut short since it was opened
        done += static_cast<std::size_t>(got);
    }
    // A file that grew since it was measured is not the file that was checked.
    char extra = 0;
    if (::pread(m_fd, &extra, 1, static_cast<off_t>(done)) != 0)
        return std::nullopt;
    return text;
}

bool CheckedFile::isSameFileAs(const std::filesystem::path &path) const
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && info.st_dev == m_device && info.st_ino == m_inode;
}

bool isBlockDevice(const std::string &path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISBLK(info.st_mode);
}

}  // namespace rondalin
