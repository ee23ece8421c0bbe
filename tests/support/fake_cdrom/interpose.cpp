// SPDX-License-Identifier: GPL-3.0-or-later
// The C library entry points the simulation stands in for. Each hands a call on a simulated
// drive to the simulation and every other call to the C library untouched.

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <climits>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "real_calls.h"
#include "simulation.h"

using fake_cdrom::Simulation;
namespace real = fake_cdrom::real;

namespace {

// The caller passes a mode only with O_CREAT or O_TMPFILE, and fetching an argument that was not
// passed is undefined. O_TMPFILE is several bits, one of them shared with O_DIRECTORY, so the
// whole mask is compared; a plain O_DIRECTORY open must not count. The type is unsigned int
// because that is how a mode travels through "...".
mode_t modeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, unsigned int)) : 0;
}

// The simulation is asked first. An engaged result is the final answer, whatever number it holds;
// an empty one means the path is not a drive's and the call goes on.
int openPath(const char *path, int flags, mode_t mode)
{
    if (const auto simulated = Simulation::instance().open(path, flags))
        return *simulated;
    return real::open(path, flags, mode);
}

int openPathAt(int dirfd, const char *path, int flags, mode_t mode)
{
    // A drive is named by its absolute path; a relative one is looked up as the C library would.
    if ((dirfd == AT_FDCWD || (path && path[0] == '/'))) {
        // An absolute path makes dirfd irrelevant, and AT_FDCWD makes this the same as open, so
        // both cases may name a drive. A relative path under another directory skips the
        // simulation.
        if (const auto simulated = Simulation::instance().open(path, flags))
            return *simulated;
    }
    return real::openat(dirfd, path, flags, mode);
}

// followLinks matters only to the C library; the simulation gets the same question from stat and
// lstat.
int statPath(const char *path, struct stat *buffer, bool followLinks)
{
    if (const auto simulated = Simulation::instance().stat(path, buffer))
        return *simulated;
    return followLinks ? real::stat(path, buffer) : real::lstat(path, buffer);
}

int statFd(int fd, struct stat *buffer)
{
    if (Simulation::isSimulatedFd(fd))
        return Simulation::instance().fstat(fd, buffer);
    return real::fstat(fd, buffer);
}

int statAt(int dirfd, const char *path, struct stat *buffer, int flags)
{
    // With AT_EMPTY_PATH an empty path means dirfd itself, which may be a simulated descriptor.
    // This has to come before the path lookup, which knows nothing of descriptors.
    if ((flags & AT_EMPTY_PATH) && path && !*path)
        return statFd(dirfd, buffer);
    if (dirfd == AT_FDCWD || (path && path[0] == '/')) {
        if (const auto simulated = Simulation::instance().stat(path, buffer))
            return *simulated;
    }
    return real::fstatat(dirfd, path, buffer, flags);
}

}  // namespace

extern "C" {

int open(const char *path, int flags, ...)
{
    // The argument list is opened and closed here because a variadic function cannot pass its
    // "..." on; modeArgument decides whether anything is read from it.
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openPath(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openPath(path, flags, mode);
}

// The fortified form of open, which glibc's headers use when no mode was given. There is no
// argument to fetch, so the mode is 0.
int __open_2(const char *path, int flags)
{
    return openPath(path, flags, 0);
}

int __open64_2(const char *path, int flags)
{
    return openPath(path, flags, 0);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openPathAt(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openPathAt(dirfd, path, flags, mode);
}

// The descriptor alone decides who closes it, so a simulated number never reaches the C library
// here.
int close(int fd)
{
    if (Simulation::isSimulatedFd(fd))
        return Simulation::instance().close(fd);
    return real::close(fd);
}

ssize_t read(int fd, void *buffer, size_t count)
{
    // std::nullopt says the caller gave no offset; pread below passes a real one to the same
    // simulation method.
    if (Simulation::isSimulatedFd(fd))
        return Simulation::instance().read(fd, buffer, count, std::nullopt);
    return real::read(fd, buffer, count);
}

ssize_t pread(int fd, void *buffer, size_t count, off_t offset)
{
    if (Simulation::isSimulatedFd(fd))
        return Simulation::instance().read(fd, buffer, count, offset);
    return real::pread(fd, buffer, count, offset);
}

// Goes through the pread above, so the test for a simulated descriptor stays in one place. This
// needs off_t to be 64 bits wide, as on x86-64.
ssize_t pread64(int fd, void *buffer, size_t count, off_t offset)
{
    return pread(fd, buffer, count, offset);
}

off_t lseek(int fd, off_t offset, int whence) noexcept
{
    if (Simulation::isSimulatedFd(fd))
        return Simulation::instance().lseek(fd, offset, whence);
    return real::lseek(fd, offset, whence);
}

off_t lseek64(int fd, off_t offset, int whence) noexcept
{
    return lseek(fd, offset, whence);
}

int ioctl(int fd, unsigned long request, ...) noexcept
{
    va_list arguments;
    va_start(arguments, request);
    // The third argument is fetched as a pointer whatever the request is. Requests that carry an
    // integer, such as a speed, arrive as that pointer's bits and must be converted back by the
    // handler.
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    if (Simulation::isSimulatedFd(fd))
        return Simulation::instance().ioctl(fd, request, argument);
    return real::ioctl(fd, request, argument);
}

int stat(const char *path, struct stat *buffer) noexcept
{
    return statPath(path, buffer, true);
}

int stat64(const char *path, struct stat64 *buffer) noexcept
{
    // The cast relies on struct stat and struct stat64 having the same layout, as they do on
    // x86-64; the other 64-bit forms below rely on it too.
    return statPath(path, reinterpret_cast<struct stat *>(buffer), true);
}

int lstat(const char *path, struct stat *buffer) noexcept
{
    return statPath(path, buffer, false);
}

int lstat64(const char *path, struct stat64 *buffer) noexcept
{
    return statPath(path, reinterpret_cast<struct stat *>(buffer), false);
}

int fstat(int fd, struct stat *buffer) noexcept
{
    return statFd(fd, buffer);
}

int fstat64(int fd, struct stat64 *buffer) noexcept
{
    return statFd(fd, reinterpret_cast<struct stat *>(buffer));
}

int fstatat(int dirfd, const char *path, struct stat *buffer, int flags) noexcept
{
    return statAt(dirfd, path, buffer, flags);
}

int fstatat64(int dirfd, const char *path, struct stat64 *buffer, int flags) noexcept
{
    return statAt(dirfd, path, reinterpret_cast<struct stat *>(buffer), flags);
}

// The versioned forms older binaries call; on x86-64 their struct is the one above.
int __xstat(int, const char *path, struct stat *buffer)
{
    // The unnamed first argument is the struct version the binary was built for; it is dropped
    // here and in the forms below.
    return statPath(path, buffer, true);
}

int __xstat64(int, const char *path, struct stat *buffer)
{
    return statPath(path, buffer, true);
}

int __lxstat(int, const char *path, struct stat *buffer)
{
    return statPath(path, buffer, false);
}

int __lxstat64(int, const char *path, struct stat *buffer)
{
    return statPath(path, buffer, false);
}

int __fxstat(int, int fd, struct stat *buffer)
{
    return statFd(fd, buffer);
}

int __fxstat64(int, int fd, struct stat *buffer)
{
    return statFd(fd, buffer);
}

int __fxstatat(int, int dirfd, const char *path, struct stat *buffer, int flags)
{
    return statAt(dirfd, path, buffer, flags);
}

int __fxstatat64(int, int dirfd, const char *path, struct stat *buffer, int flags)
{
    return statAt(dirfd, path, buffer, flags);
}

int statx(int dirfd, const char *path, int flags, unsigned int mask, struct statx *buffer) noexcept
{
    if (dirfd == AT_FDCWD || path[0] == '/') {
        // The simulation gets the mask but not the flags, which matter only to the C library call
        // below.
        if (const auto simulated = Simulation::instance().statx(path, mask, buffer))
            return *simulated;
    }
    return real::statx(dirfd, path, flags, mask, buffer);
}

// libcdio resolves a drive's path before it ejects, to look for it among the mounts.
char *realpath(const char *path, char *resolved) noexcept
{
    // A drive's path counts as already resolved and comes back unchanged, because the device need
    // not exist in the file system, where the real function would fail.
    if (path && Simulation::instance().isDrivePath(path)) {
        const std::size_t length = std::strlen(path);
        // PATH_MAX counts the closing zero, so with a limit of 4096 the longest path that fits has
        // 4095 characters.
        if (length >= PATH_MAX) {
            errno = ENAMETOOLONG;
            return nullptr;
        }
        // As with the real function, a null resolved means the result is allocated here and the
        // caller must free it.
        char *out = resolved ? resolved : static_cast<char *>(std::malloc(PATH_MAX));
        if (!out) {
            errno = ENOMEM;
            return nullptr;
        }
        std::memcpy(out, path, length + 1);
        return out;
    }
    // RTLD_NEXT finds the definition after this one in the search order; a plain call would come
    // straight back here. The lookup happens once, on the first path that is not a drive's.
    static const auto next = reinterpret_cast<char *(*)(const char *, char *)>(dlsym(RTLD_NEXT, "realpath"));
    return next(path, resolved);
}

}  // extern "C"
