// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the real program (LD_PRELOAD) to log, one line each, every socket it makes or
// connects and every file it opens for writing, creates, renames or makes a folder of, into the
// file named by RONDALIN_IO_PROBE_LOG. It changes nothing: every call goes on to the C library.

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

// Descriptor of the log. It stays -1 until openLog has run, and for good when the variable is
// unset or the open fails; calls are then passed on without being logged.
int g_log = -1;

// Finds the next definition of a symbol after this library in the search order. A plain call to
// the same name from a wrapper would land in the wrapper again and recurse without end. Function
// must match the real signature, since the cast checks nothing.
template <typename Function>
Function realCall(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// One write a line, so that lines from several threads never mix (the log is opened O_APPEND).
void logLine(const std::string &line)
{
    if (g_log < 0)
        return;
    // The newline is joined on first, so that a single write carries the complete line.
    const std::string text = line + '\n';
    // write has no wrapper here, so logging does not call itself. A failed write loses the line
    // but does not stop the call being logged.
    const ssize_t written = ::write(g_log, text.data(), text.size());
    (void)written;
}

// A path relative to a folder's descriptor is shown under the folder's own path, as the
// kernel names it, so that a write relative to a descriptor is judged by where it lands.
std::string pathAt(int dirfd, const char *path)
{
    std::string shown = path ? path : "(null)";
    // An absolute path ignores dirfd, and a path relative to the working directory is logged as it
    // was given. With descriptor 7 open on /tmp/a, the path b is logged as /tmp/a/b.
    if (path && path[0] != '/' && dirfd != AT_FDCWD) {
        char folder[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(dirfd);
        // readlink adds no terminating NUL, so the string is built from the returned length. When
        // the link cannot be read, the descriptor's number is shown instead.
        const ssize_t length = ::readlink(link.c_str(), folder, sizeof folder - 1);
        if (length > 0)
            shown = std::string(folder, std::size_t(length)) + "/" + shown;
        else
            shown = "<dirfd " + std::to_string(dirfd) + ">/" + shown;
    }
    return shown;
}

// Tells whether an open can write or create. O_RDONLY has no bit of its own, so a plain read is
// recognised by the absence of the others. O_TMPFILE includes the O_DIRECTORY bit, so all its bits
// are compared; a simple bit test would count opening a folder to list it as a write.
bool writes(int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

void logOpen(int dirfd, const char *path, int flags)
{
    if (writes(flags))
        logLine("write " + pathAt(dirfd, path));
}

// Runs when the library is loaded, normally before main, so the program's own calls find the log
// ready.
__attribute__((constructor)) void openLog()
{
    const char *path = getenv("RONDALIN_IO_PROBE_LOG");
    if (!path)
        return;
    using Open = int (*)(const char *, int, ...);
    // Goes straight to the real open, so the log's own opening is not reported as a write of the
    // program. O_CLOEXEC keeps the descriptor from leaking into programs it executes.
    g_log = realCall<Open>("open")(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

// Callers pass a mode only with flags that can create a file, and reading an argument that was not
// passed is undefined. Without those flags the result is 0. It is read as int, the promoted type
// in which small integers travel through a variadic call.
mode_t modeArgument(int flags, va_list args)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

// Families without a name here are logged by number, so an unexpected one still shows up in the
// log.
std::string familyName(int family)
{
    switch (family) {
    case AF_UNIX:
        return "unix";
    case AF_INET:
        return "inet";
    case AF_INET6:
        return "inet6";
    case AF_NETLINK:
        return "netlink";
    default:
        return std::to_string(family);
    }
}

}  // namespace

extern "C" {

// Stringizing the name makes each wrapper look up the symbol it replaces, so open64 goes on to
// open64. The real function always gets a mode argument, which it ignores when the flags create
// nothing.
#define PROBE_OPEN(name)                                                                           \
    int name(const char *path, int flags, ...)                                                     \
    {                                                                                              \
        va_list args;                                                                              \
        va_start(args, flags);                                                                     \
        const mode_t mode = modeArgument(flags, args);                                             \
        va_end(args);                                                                              \
        logOpen(AT_FDCWD, path, flags);                                                            \
        return realCall<int (*)(const char *, int, ...)>(#name)(path, flags, mode);                \
    }
// These stand inside extern "C" because only an unmangled name takes the place of the C library's
// symbol.
PROBE_OPEN(open)
PROBE_OPEN(open64)

#define PROBE_OPENAT(name)                                                                         \
    int name(int dirfd, const char *path, int flags, ...)                                          \
    {                                                                                              \
        va_list args;                                                                              \
        va_start(args, flags);                                                                     \
        const mode_t mode = modeArgument(flags, args);                                             \
        va_end(args);                                                                              \
        logOpen(dirfd, path, flags);                                                               \
        return realCall<int (*)(int, const char *, int, ...)>(#name)(dirfd, path, flags, mode);    \
    }
PROBE_OPENAT(openat)
PROBE_OPENAT(openat64)

// The fortified forms the compiler calls where it cannot check an open's arguments.
int __open_2(const char *path, int flags)
{
    // These forms take no mode, so there is no variadic argument to fetch; logOpen still leaves
    // out plain reads.
    logOpen(AT_FDCWD, path, flags);
    return realCall<int (*)(const char *, int)>("__open_2")(path, flags);
}
int __open64_2(const char *path, int flags)
{
    logOpen(AT_FDCWD, path, flags);
    return realCall<int (*)(const char *, int)>("__open64_2")(path, flags);
}
int __openat_2(int dirfd, const char *path, int flags)
{
    // The descriptor is passed along so that pathAt can resolve a relative path against its
    // folder.
    logOpen(dirfd, path, flags);
    return realCall<int (*)(int, const char *, int)>("__openat_2")(dirfd, path, flags);
}
int __openat64_2(int dirfd, const char *path, int flags)
{
    logOpen(dirfd, path, flags);
    return realCall<int (*)(int, const char *, int)>("__openat64_2")(dirfd, path, flags);
}

// creat amounts to open with O_WRONLY, O_CREAT and O_TRUNC, so it is logged without looking at any
// flags.
int creat(const char *path, mode_t mode)
{
    logLine("write " + pathAt(AT_FDCWD, path));
    return realCall<int (*)(const char *, mode_t)>("creat")(path, mode);
}
int creat64(const char *path, mode_t mode)
{
    logLine("write " + pathAt(AT_FDCWD, path));
    return realCall<int (*)(const char *, mode_t)>("creat64")(path, mode);
}

FILE *fopen(const char *path, const char *mode)
{
    // The mode r+b matches by its plus sign, while rb matches nothing and stays out of the log. A
    // null mode is not searched, only passed on.
    if (mode && strpbrk(mode, "wa+"))
        logLine("write " + pathAt(AT_FDCWD, path));
    return realCall<FILE *(*)(const char *, const char *)>("fopen")(path, mode);
}
FILE *fopen64(const char *path, const char *mode)
{
    if (mode && strpbrk(mode, "wa+"))
        logLine("write " + pathAt(AT_FDCWD, path));
    return realCall<FILE *(*)(const char *, const char *)>("fopen64")(path, mode);
}

int mkdir(const char *path, mode_t mode)
{
    // Logged before the real call, as in the other wrappers, so an attempt that fails leaves a
    // line too.
    logLine("mkdir " + pathAt(AT_FDCWD, path));
    return realCall<int (*)(const char *, mode_t)>("mkdir")(path, mode);
}
int mkdirat(int dirfd, const char *path, mode_t mode)
{
    logLine("mkdir " + pathAt(dirfd, path));
    return realCall<int (*)(int, const char *, mode_t)>("mkdirat")(dirfd, path, mode);
}

int rename(const char *from, const char *to)
{
    // Only the new name is logged, since that is where the file ends up.
    logLine("rename " + pathAt(AT_FDCWD, to));
    return realCall<int (*)(const char *, const char *)>("rename")(from, to);
}
int renameat(int fromfd, const char *from, int tofd, const char *to)
{
    // The new name is relative to tofd, not to fromfd.
    logLine("rename " + pathAt(tofd, to));
    return realCall<int (*)(int, const char *, int, const char *)>("renameat")(fromfd, from, tofd, to);
}
int renameat2(int fromfd, const char *from, int tofd, const char *to, unsigned int flags)
{
    logLine("rename " + pathAt(tofd, to));
    return realCall<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2")(fromfd, from, tofd, to,
                                                                                          flags);
}

int socket(int domain, int type, int protocol)
{
    // The type and protocol are passed on but not logged.
    logLine("socket " + familyName(domain));
    return realCall<int (*)(int, int, int)>("socket")(domain, type, protocol);
}

int connect(int fd, const struct sockaddr *address, socklen_t length)
{
    std::string line = "connect ";
    if (!address) {
        line += "(null)";
    } else if (address->sa_family == AF_UNIX) {
        const auto *local = reinterpret_cast<const sockaddr_un *>(address);
        // The name fills what the length leaves after the family, and need not end in a NUL.
        const std::size_t room = length > offsetof(sockaddr_un, sun_path)
            ? std::min<std::size_t>(length - offsetof(sockaddr_un, sun_path), sizeof local->sun_path)
            : 0;
        std::string_view name(local->sun_path, room);
        line += "unix ";
        // An abstract socket's name starts with a NUL byte.
        if (!name.empty() && name.front() == '\0') {
            line += '@';
            name.remove_prefix(1);
        }
        line.append(name.substr(0, name.find('\0')));
    } else if (address->sa_family == AF_INET || address->sa_family == AF_INET6) {
        char text[INET6_ADDRSTRLEN] = {};
        const void *where = address->sa_family == AF_INET
            ? static_cast<const void *>(&reinterpret_cast<const sockaddr_in *>(address)->sin_addr)
            : static_cast<const void *>(&reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr);
        inet_ntop(address->sa_family, where, text, sizeof text);
        line += familyName(address->sa_family) + ' ' + text;
    } else {
        line += familyName(address->sa_family);
    }
    logLine(line);
    return realCall<int (*)(int, const struct sockaddr *, socklen_t)>("connect")(fd, address, length);
}

}  // extern "C"
