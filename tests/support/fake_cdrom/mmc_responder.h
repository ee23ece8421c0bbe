// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fake_drive.h"

namespace fake_cdrom {

struct PacketResult {
    Access access;                // the sense to report, and any wait before it
    std::size_t transferred = 0;  // bytes written into the data buffer
    std::string note;             // a line for the log, or empty
};

// Answers the MMC commands libcdio and the kernel send to a CD-ROM drive, for a drive with
// one tray and no writer: the answers a plain reader gives, and ILLEGAL REQUEST for the rest.
class MmcResponder {
public:
    static PacketResult run(FakeDrive &drive, std::span<const std::uint8_t> cdb, std::span<std::uint8_t> data,
                            Clock::time_point now, bool delayServed);

    // The sectors of a READ CD or READ CD MSF, as a helper for CDROMREADAUDIO too: `count`
    // raw audio sectors from `lba` into `out`.
    static PacketResult readAudio(FakeDrive &drive, std::int32_t lba, std::int32_t count, std::span<std::uint8_t> out,
                                  Clock::time_point now, bool delayServed);

    // One raw sector (2352 bytes: audio, or a data sector's sync, header, data and EDC/ECC),
    // for CDROMREADRAW.
    static PacketResult readRawSector(FakeDrive &drive, std::int32_t lba, std::span<std::uint8_t> out,
                                      Clock::time_point now, bool delayServed);
};

}  // namespace fake_cdrom
