// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/held_folder.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <tuple>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/checked_file.h"

namespace rondalin {

namespace {

constexpr std::string_view kTemporaryPrefix = ".rondalin-";
constexpr std::string_view kTemporarySuffix = ".part";
constexpr int kNameAttempts = 16;

bool isPlainName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

std::optional<HeldFolder> HeldFolder::open(const std::filesystem::path &path, mode_t closedTo, Make make)
{
    if (!path.is_absolute())
        return std::nullopt;
    const std::filesystem::path normal = path.lexically_normal();
    const std::string leaf = normal.has_filename() ? normal.filename().string() : normal.parent_path().filename().string();
    const std::filesystem::path parent = normal.has_filename() ? normal.parent_path() : normal.parent_path().parent_path();
    if (!isPlainName(leaf))
        return std::nullopt;
    if (make == Make::Yes) {
        std::error_code ignored;
        std::filesystem::create_directories(parent, ignored);
    }
    // The way to the folder is the user's to choose (a cache folder may well be a link);
    // the folder itself is not.
    const UniqueFd base(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!base)
        return std::nullopt;
    if (make == Make::Yes && ::mkdirat(base.get(), leaf.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    UniqueFd fd(::openat(base.get(), leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return std::nullopt;
    if ((info.st_mode & closedTo) != 0) {
        if (make == Make::No || ::fchmod(fd.get(), info.st_mode & 07777 & ~closedTo) != 0)
            return std::nullopt;
    }
    HeldFolder folder(std::move(fd));
    folder.removeLeftovers();
    return folder;
}

std::optional<std::string> HeldFolder::read(const std::string &name, std::int64_t maxBytes) const
{
    if (!isPlainName(name))
        return std::nullopt;
    const std::optional<CheckedFile> file = CheckedFile::openIn(m_fd.get(), name, maxBytes);
    if (!file || !file->isOurs())
        return std::nullopt;
    return file->readAll();
}

bool HeldFolder::replace(const std::string &name, std::string_view content)
{
    if (!isPlainName(name) || isTemporary(name))
        return false;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string letters = randomLetters(12);
        if (letters.empty())
            return false;
        const std::string temporary = std::string(kTemporaryPrefix) + letters + std::string(kTemporarySuffix);
        UniqueFd fd(::openat(m_fd.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = writeAll(fd.get(), content);
        if (fd.reset() && written && ::renameat(m_fd.get(), temporary.c_str(), m_fd.get(), name.c_str()) == 0)
            return true;
        ::unlinkat(m_fd.get(), temporary.c_str(), 0);
        return false;
    }
    return false;
}

bool HeldFolder::remove(const std::string &name)
{
    return isPlainName(name) && ::unlinkat(m_fd.get(), name.c_str(), 0) == 0;
}

template <typename Visit>
void HeldFolder::forEachFileOfOurs(Visit visit) const
{
    // The listing reads through a descriptor of its own, closed with it.
    const int listed = ::openat(m_fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR *listing = ::fdopendir(listed);
    if (listing == nullptr) {
        ::close(listed);
        return;
    }
    const uid_t us = ::geteuid();
    while (const dirent *entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (!isPlainName(name) || ::fstatat(m_fd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(info.st_mode) || info.st_uid != us)
            continue;
        visit(name, info);
    }
    ::closedir(listing);
}

std::vector<HeldFolder::Entry> HeldFolder::files() const
{
    std::vector<Entry> found;
    forEachFileOfOurs([&found](const std::string &name, const struct stat &info) {
        if (!isTemporary(name))
            found.push_back({name, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec});
    });
    return found;
}

void HeldFolder::removeLeftovers(const std::function<bool(std::string_view)> &isLeftover)
{
    std::vector<std::string> leftovers;
    forEachFileOfOurs([&](const std::string &name, const struct stat &) {
        if (isTemporary(name) || (isLeftover && isLeftover(name)))
            leftovers.push_back(name);
    });
    for (const std::string &name : leftovers)
        ::unlinkat(m_fd.get(), name.c_str(), 0);
}

bool HeldFolder::isGone() const
{
    struct stat info {};
    return ::fstat(m_fd.get(), &info) != 0 || info.st_nlink == 0;
}

bool HeldFolder::isTemporary(std::string_view name)
{
    return name.size() > kTemporaryPrefix.size() + kTemporarySuffix.size() && name.starts_with(kTemporaryPrefix)
        && name.ends_with(kTemporarySuffix);
}

void HeldFolder::removeOldest(const std::function<bool(std::string_view)> &counts, std::int64_t maxFiles,
                              std::int64_t maxBytes)
{
    std::vector<Entry> entries = files();
    std::erase_if(entries, [&](const Entry &entry) { return !counts(entry.name); });
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return std::tie(a.modifiedSeconds, a.modifiedNanoseconds) < std::tie(b.modifiedSeconds, b.modifiedNanoseconds);
    });
    std::int64_t total = 0;
    for (const Entry &entry : entries)
        total += entry.bytes;
    auto count = static_cast<std::int64_t>(entries.size());
    for (const Entry &entry : entries) {
        if (count <= maxFiles && total <= maxBytes)
            break;
        if (remove(entry.name)) {
            --count;
            total -= entry.bytes;
        }
    }
}

}  // namespace rondalin
