// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/descriptors.h"

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <unistd.h>

namespace rondalin {

bool UniqueFd::reset()
{
    if (m_fd < 0)
        return true;
    return ::close(std::exchange(m_fd, -1)) == 0;
}

UniqueFd sealedCopy(std::string_view bytes)
{
    UniqueFd fd(::memfd_create("rondalin-held", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!fd || !writeAll(fd.get(), bytes)
        || ::fcntl(fd.get(), F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0)
        return UniqueFd();
    return fd;
}

std::string heldFilePath(int fd)
{
    return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
}

bool writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string randomLetters(std::size_t count)
{
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<unsigned char> random(count);
    std::size_t got = 0;
    while (got < random.size()) {
        const ssize_t n = ::getrandom(random.data() + got, random.size() - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        got += static_cast<std::size_t>(n);
    }
    std::string letters;
    letters.reserve(count);
    for (const unsigned char byte : random)
        letters += kLetters[byte % kLetters.size()];
    return letters;
}

}  // namespace rondalin
