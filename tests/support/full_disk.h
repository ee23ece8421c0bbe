// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace rondalin::testing {

// A disk that takes no more bytes, at the kernel's own boundary: every write to a file of this
// process fails (EFBIG, as a full disk fails with ENOSPC) while it stands.
class FullDisk {
public:
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_oldSignal = ::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, m_before.rlim_max};
        m_holds = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        ::signal(SIGXFSZ, m_oldSignal);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
    bool holds() const { return m_holds; }

private:
    rlimit m_before{};
    sighandler_t m_oldSignal = SIG_DFL;
    bool m_holds = false;
};

}  // namespace rondalin::testing
