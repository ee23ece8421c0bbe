// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/private_folder.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/descriptors.h"

namespace rondalin {

namespace {

constexpr int kNameAttempts = 16;

std::string randomName()
{
    const std::string letters = randomLetters(12);
    return letters.empty() ? std::string() : "rondalin-" + letters;
}

bool isOursAndClosed(const struct stat &info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700;
}

std::string proc(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

PrivateFolder::PrivateFolder(int base, int folder, std::string name, std::uint64_t device, std::uint64_t inode)
    : m_base(base), m_folder(folder), m_name(std::move(name)), m_device(device), m_inode(inode)
{
}

PrivateFolder::~PrivateFolder()
{
    remove();
}

PrivateFolder::PrivateFolder(PrivateFolder &&other) noexcept
    : m_base(std::exchange(other.m_base, -1)),
      m_folder(std::exchange(other.m_folder, -1)),
      m_name(std::move(other.m_name)),
      m_device(other.m_device),
      m_inode(other.m_inode),
      m_made(std::move(other.m_made))
{
}

PrivateFolder &PrivateFolder::operator=(PrivateFolder &&other) noexcept
{
    if (this != &other) {
        remove();
        m_base = std::exchange(other.m_base, -1);
        m_folder = std::exchange(other.m_folder, -1);
        m_name = std::move(other.m_name);
        m_device = other.m_device;
        m_inode = other.m_inode;
        m_made = std::move(other.m_made);
    }
    return *this;
}

std::vector<PrivateFolder::Base> PrivateFolder::candidateBases()
{
    std::vector<Base> bases;
    const auto add = [&bases](const char *path, bool sharedSticky) {
        if (path != nullptr && *path != '\0')
            bases.push_back({path, sharedSticky});
    };
    // The runtime folder is meant to be the user's alone; a shared one is not taken.
    add(std::getenv("XDG_RUNTIME_DIR"), false);
    add(std::getenv("TMPDIR"), true);
    add("/tmp", true);
    return bases;
}

bool PrivateFolder::isSafeBase(int fd, bool sharedSticky)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (isOursAndClosed(info))
        return true;
    // In a sticky folder nobody but its owner and root may rename or remove what we make.
    return sharedSticky && (info.st_mode & S_ISVTX) != 0 && (info.st_uid == 0 || info.st_uid == ::geteuid());
}

std::optional<PrivateFolder> PrivateFolder::create()
{
    for (const Base &candidate : candidateBases()) {
        const int base = ::open(candidate.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (base < 0)
            continue;
        if (!isSafeBase(base, candidate.sharedSticky)) {
            ::close(base);
            continue;
        }
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const std::string name = randomName();
            if (name.empty())
                break;
            if (::mkdirat(base, name.c_str(), 0700) != 0) {
                if (errno == EEXIST)
                    continue;
                break;
            }
            const int folder = ::openat(base, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat info {};
            if (folder >= 0 && ::fstat(folder, &info) == 0 && isOursAndClosed(info))
                return PrivateFolder(base, folder, name, info.st_dev, info.st_ino);
            // Not the folder just made: it was replaced under its name, which is left alone.
            if (folder >= 0)
                ::close(folder);
        }
        ::close(base);
    }
    return std::nullopt;
}

bool PrivateFolder::writeFile(std::string_view name, std::string_view content)
{
    const std::string file(name);
    const int fd = ::openat(m_folder, file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat info {};
    bool written = ::fstat(fd, &info) == 0;
    if (written)
        m_made.push_back({file, info.st_dev, info.st_ino, {}});
    written = written && writeAll(fd, content);
    return ::close(fd) == 0 && written;
}

bool PrivateFolder::makeLink(std::string_view name, std::string_view target)
{
    const std::string link(name);
    const std::string to(target);
    if (::symlinkat(to.c_str(), m_folder, link.c_str()) != 0)
        return false;
    struct stat info {};
    if (::fstatat(m_folder, link.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    m_made.push_back({link, info.st_dev, info.st_ino, to});
    return true;
}

std::string PrivateFolder::pathOf(std::string_view name) const
{
    return proc(m_folder) + "/" + std::string(name);
}

bool PrivateFolder::holdsWhatWasMade() const
{
    struct stat folder {};
    if (m_folder < 0 || ::fstat(m_folder, &folder) != 0 || !isOursAndClosed(folder))
        return false;
    for (const Made &made : m_made) {
        struct stat info {};
        if (::fstatat(m_folder, made.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || info.st_dev != made.device
            || info.st_ino != made.inode)
            return false;
        if (!made.linkTarget.empty()) {
            std::array<char, 256> target{};
            const ssize_t n = ::readlinkat(m_folder, made.name.c_str(), target.data(), target.size());
            if (n < 0 || std::string_view(target.data(), static_cast<std::size_t>(n)) != made.linkTarget)
                return false;
        }
    }
    return true;
}

void PrivateFolder::remove()
{
    if (m_folder >= 0) {
        for (const Made &made : m_made)
            ::unlinkat(m_folder, made.name.c_str(), 0);
        m_made.clear();
        // The name is taken away only while it still names our folder.
        struct stat info {};
        if (m_base >= 0 && ::fstatat(m_base, m_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_dev == m_device
            && info.st_ino == m_inode)
            ::unlinkat(m_base, m_name.c_str(), AT_REMOVEDIR);
        ::close(m_folder);
        m_folder = -1;
    }
    if (m_base >= 0) {
        ::close(m_base);
        m_base = -1;
    }
}

}  // namespace rondalin
