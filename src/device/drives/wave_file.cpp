// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/drives/wave_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <unistd.h>

namespace rondalin {

namespace {

constexpr int kMaxChunks = 64;  // a real file has a handful before its samples
constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t le16(const unsigned char *bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t le32(const unsigned char *bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool readAt(int fd, std::int64_t at, unsigned char *out, std::size_t count)
{
    return ::pread(fd, out, count, static_cast<off_t>(at)) == static_cast<ssize_t>(count);
}

bool isCdAudioFormat(const unsigned char *format, std::uint32_t length)
{
    if (length < 16)
        return false;
    std::uint16_t tag = le16(format);
    // The extensible form names its real format in the first two bytes of its sub-format.
    if (tag == kFormatExtensible) {
        if (length < 40 || le16(format + 16) < 22)
            return false;
        tag = le16(format + 24);
    }
    return tag == kFormatPcm && le16(format + 2) == 2 && le32(format + 4) == 44100 && le32(format + 8) == 44100 * 4
        && le16(format + 12) == 4 && le16(format + 14) == 16;
}

}  // namespace

std::optional<WaveData> cdAudioWaveData(int fd, std::int64_t fileBytes)
{
    std::array<unsigned char, 12> riff{};
    if (fileBytes < 12 || !readAt(fd, 0, riff.data(), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0
        || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    bool formatSeen = false;
    std::int64_t at = 12;
    for (int chunk = 0; chunk < kMaxChunks && at + 8 <= fileBytes; ++chunk) {
        std::array<unsigned char, 8> header{};
        if (!readAt(fd, at, header.data(), header.size()))
            return std::nullopt;
        const std::uint32_t length = le32(header.data() + 4);
        const std::int64_t body = at + 8;
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            std::array<unsigned char, 40> format{};
            const std::size_t wanted = std::min<std::size_t>(length, format.size());
            if (formatSeen || body + static_cast<std::int64_t>(wanted) > fileBytes || !readAt(fd, body, format.data(), wanted)
                || !isCdAudioFormat(format.data(), length))
                return std::nullopt;
            formatSeen = true;
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            if (!formatSeen)
                return std::nullopt;
            const std::int64_t bytes = std::min<std::int64_t>(length, fileBytes - body);
            if (bytes < 4)
                return std::nullopt;
            return WaveData{body, bytes - bytes % 4};
        }
        // Chunks are padded to an even length.
        at = body + std::int64_t{length} + (length & 1);
    }
    return std::nullopt;
}

}  // namespace rondalin
