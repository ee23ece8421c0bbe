// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/keep_folder.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "keep/file_names.h"

namespace rondalin {

namespace {

constexpr int kNameAttempts = 16;
// Enough numbered names for a disc saved again and again into the same folder.
constexpr int kNumberedNames = 999;

bool isPlainName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
           && name.size() <= kMaxNameBytes;
}

// Gives `from` the name `to` only when no entry has it; 0, or the error.
int renameWithoutReplacing(int folder, const char *from, const char *to)
{
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace rename: a hard link fails just as well on a name taken.
    if (::linkat(folder, from, folder, to, 0) != 0)
        return errno;
    ::unlinkat(folder, from, 0);
    return 0;
}

}  // namespace

std::optional<KeepFolder> KeepFolder::open(const std::filesystem::path &base, const std::string &albumName)
{
    if (!base.is_absolute() || !isPlainName(albumName))
        return std::nullopt;
    const UniqueFd parent(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent)
        return std::nullopt;
    if (::mkdirat(parent.get(), albumName.c_str(), 0755) != 0 && errno != EEXIST)
        return std::nullopt;
    UniqueFd fd(::openat(parent.get(), albumName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return std::nullopt;
    return KeepFolder(std::move(fd));
}

std::optional<std::int64_t> KeepFolder::freeBytes() const
{
    struct statvfs info {};
    if (::fstatvfs(m_fd.get(), &info) != 0)
        return std::nullopt;
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

std::optional<KeepFolder::Temporary> KeepFolder::makeTemporary()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string letters = randomLetters(12);
        if (letters.empty())
            return std::nullopt;
        std::string name = ".rondalin-" + letters + ".part";
        UniqueFd fd(::openat(m_fd.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (fd)
            return Temporary{std::move(fd), std::move(name)};
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> KeepFolder::keep(const std::string &temporary, const std::string &name)
{
    if (!isPlainName(name))
        return std::nullopt;
    for (int attempt = 1; attempt <= kNumberedNames; ++attempt) {
        const std::string candidate = numberedName(name, attempt);
        const int error = renameWithoutReplacing(m_fd.get(), temporary.c_str(), candidate.c_str());
        if (error == EEXIST)
            continue;
        if (error != 0)
            return std::nullopt;
        ::fsync(m_fd.get());
        return candidate;
    }
    return std::nullopt;
}

void KeepFolder::discard(const std::string &temporary)
{
    ::unlinkat(m_fd.get(), temporary.c_str(), 0);
}

std::optional<std::string> KeepFolder::writeNew(const std::string &name, std::string_view content)
{
    std::optional<Temporary> file = makeTemporary();
    if (!file)
        return std::nullopt;
    const bool written = writeAll(file->fd.get(), content) && ::fsync(file->fd.get()) == 0;
    if (file->fd.reset() && written) {
        if (std::optional<std::string> kept = keep(file->name, name))
            return kept;
    }
    discard(file->name);
    return std::nullopt;
}

}  // namespace rondalin
