// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QtGlobal>

namespace rondalin::testing {

// The sanitizers keep what is freed for a while, so only a plain build's memory tells.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kMemoryTells = false;
#else
inline constexpr bool kMemoryTells = true;
#endif

// The process's resident memory and its peak since the last riseDuring(), in KiB, from
// /proc/self/status; -1 where it cannot be read.
struct Memory {
    qint64 residentKib = -1;
    qint64 peakKib = -1;
};
Memory memory();

// How far the process's resident memory rose above where it was while `work` ran, in KiB; -1
// where Linux does not let the peak be started again.
qint64 riseDuring(const std::function<void()> &work);

}  // namespace rondalin::testing
