// SPDX-License-Identifier: GPL-3.0-or-later
#include "real_calls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace fake_cdrom::real {

namespace {

// Resolved on first use: the dynamic linker hands out the next definition after ours, which
// is the C library's (or a sanitizer's, when one is loaded first).
template <typename Function>
Function next(const char *name)
{
    // RTLD_NEXT starts the search after the object that holds this code; a search from the start
    // could find this library's own definition and recurse for ever.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

int open(const char *path, int flags, mode_t mode)
{
    // The pointer type is variadic like the C declaration, because some platforms pass variadic
    // arguments differently from named ones. The mode is handed on each time, and open reads it
    // only when the flags can create a file.
    static const auto function = next<int (*)(const char *, int, ...)>("open");
    return function(path, flags, mode);
}

int openat(int dirfd, const char *path, int flags, mode_t mode)
{
    static const auto function = next<int (*)(int, const char *, int, ...)>("openat");
    return function(dirfd, path, flags, mode);
}

int close(int fd)
{
    static const auto function = next<int (*)(int)>("close");
    return function(fd);
}

ssize_t read(int fd, void *buffer, size_t count)
{
    static const auto function = next<ssize_t (*)(int, void *, size_t)>("read");
    return function(fd, buffer, count);
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    static const auto function = next<ssize_t (*)(int, const void *, size_t)>("write");
    return function(fd, buffer, count);
}

ssize_t pread(int fd, void *buffer, size_t count, off_t offset)
{
    static const auto function = next<ssize_t (*)(int, void *, size_t, off_t)>("pread");
    return function(fd, buffer, count, offset);
}

off_t lseek(int fd, off_t offset, int whence)
{
    static const auto function = next<off_t (*)(int, off_t, int)>("lseek");
    return function(fd, offset, whence);
}

int ioctl(int fd, unsigned long request, void *argument)
{
    // Requests that take a plain integer work too, once the integer is cast to a pointer.
    static const auto function = next<int (*)(int, unsigned long, ...)>("ioctl");
    return function(fd, request, argument);
}

int stat(const char *path, struct stat *buffer)
{
    static const auto function = next<int (*)(const char *, struct stat *)>("stat");
    return function(path, buffer);
}

int lstat(const char *path, struct stat *buffer)
{
    static const auto function = next<int (*)(const char *, struct stat *)>("lstat");
    return function(path, buffer);
}

int fstat(int fd, struct stat *buffer)
{
    static const auto function = next<int (*)(int, struct stat *)>("fstat");
    return function(fd, buffer);
}

int fstatat(int dirfd, const char *path, struct stat *buffer, int flags)
{
    static const auto function = next<int (*)(int, const char *, struct stat *, int)>("fstatat");
    return function(dirfd, path, buffer, flags);
}

int statx(int dirfd, const char *path, int flags, unsigned int mask, struct statx *buffer)
{
    static const auto function = next<int (*)(int, const char *, int, unsigned int, struct statx *)>("statx");
    return function(dirfd, path, flags, mask, buffer);
}

}  // namespace fake_cdrom::real
