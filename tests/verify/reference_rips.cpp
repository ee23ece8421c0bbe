// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/reference_rips.h"

#include <cstdio>
#include <fstream>
#include <random>

#include <zlib.h>

namespace rondalin::test {

namespace {

constexpr std::size_t kSectorBytes = 2352;
constexpr std::int64_t kPerSector = 588;

std::uint32_t sampleAt(const ReferenceDisc &disc, std::int64_t index)
{
    const std::size_t at = static_cast<std::size_t>(index) * 4;
    return std::to_integer<std::uint32_t>(disc.image[at]) | std::to_integer<std::uint32_t>(disc.image[at + 1]) << 8 |
           std::to_integer<std::uint32_t>(disc.image[at + 2]) << 16 | std::to_integer<std::uint32_t>(disc.image[at + 3]) << 24;
}

std::vector<ReferenceTrack> audioOf(const ReferenceDisc &disc)
{
    std::vector<ReferenceTrack> audio;
    for (const ReferenceTrack &t : disc.tracks) {
        if (!t.data)
            audio.push_back(t);
    }
    return audio;
}

std::string msf(std::int64_t lba)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(lba / 4500), static_cast<int>(lba / 75 % 60),
                  static_cast<int>(lba % 75));
    return text;
}

void put32(std::vector<std::byte> &out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(value >> (8 * i)));
}

struct Ids {
    std::uint32_t id1 = 0, id2 = 0, cddb = 0;
    int audio = 0;
};

Ids idsOf(const ReferenceDisc &disc)
{
    Ids ids;
    const std::vector<ReferenceTrack> audio = audioOf(disc);
    ids.audio = static_cast<int>(audio.size());
    const auto leadOut = static_cast<std::uint32_t>(disc.leadOut());
    for (int k = 0; k < ids.audio; ++k) {
        const auto a = static_cast<std::uint32_t>(audio[static_cast<std::size_t>(k)].firstLsn);
        ids.id1 += a;
        ids.id2 += (a == 0 ? 1 : a) * static_cast<std::uint32_t>(k + 1);
    }
    ids.id1 += leadOut;
    ids.id2 += leadOut * static_cast<std::uint32_t>(ids.audio + 1);
    std::uint32_t digits = 0;
    for (const ReferenceTrack &t : disc.tracks) {
        for (std::uint32_t s = static_cast<std::uint32_t>(t.firstLsn) / 75 + 2; s > 0; s /= 10)
            digits += s % 10;
    }
    ids.cddb = (digits % 255) << 24 | (leadOut / 75 - static_cast<std::uint32_t>(disc.tracks[0].firstLsn) / 75) << 8 |
               static_cast<std::uint32_t>(disc.tracks.size());
    return ids;
}

}  // namespace

ReferenceDisc noiseReferenceDisc(const std::vector<ReferenceTrack> &layout, std::uint32_t seed)
{
    ReferenceDisc disc;
    std::int32_t at = 0;
    bool audioSeen = false;
    for (const ReferenceTrack &t : layout) {
        if (t.data && audioSeen)
            at += 11400;
        audioSeen = audioSeen || !t.data;
        disc.tracks.push_back({at, t.sectors, t.data});
        at += t.sectors;
    }
    std::mt19937 noise(seed);
    disc.image.resize(static_cast<std::size_t>(at) * kSectorBytes);
    for (std::byte &b : disc.image)
        b = static_cast<std::byte>(noise() & 0xff);
    return disc;
}

std::filesystem::path writeReferenceImage(const std::filesystem::path &folder, const std::string &name,
                                          const ReferenceDisc &disc)
{
    const std::filesystem::path cue = folder / (name + ".cue");
    std::ofstream(folder / (name + ".bin"), std::ios::binary)
        .write(reinterpret_cast<const char *>(disc.image.data()), static_cast<std::streamsize>(disc.image.size()));
    std::ofstream sheet(cue);
    sheet << "FILE \"" << name << ".bin\" BINARY\n";
    for (std::size_t i = 0; i < disc.tracks.size(); ++i) {
        char number[4];
        std::snprintf(number, sizeof number, "%02d", static_cast<int>(i + 1));
        sheet << "  TRACK " << number << (disc.tracks[i].data ? " MODE1/2352\n" : " AUDIO\n") << "    INDEX 01 "
              << msf(disc.tracks[i].firstLsn) << "\n";
    }
    return cue;
}

std::vector<ReferenceSums> referenceSums(const ReferenceDisc &disc)
{
    const std::vector<ReferenceTrack> audio = audioOf(disc);
    std::vector<ReferenceSums> sums;
    std::int64_t audioSectors = 0;
    for (const ReferenceTrack &t : audio)
        audioSectors += t.sectors;
    // The audio of an enhanced CD ends before the session's gap, so its tracks run on to each
    // other's starts; here every track is written whole with no gap between audio tracks.
    for (std::size_t k = 0; k < audio.size(); ++k) {
        const ReferenceTrack &t = audio[k];
        const std::int64_t n = std::int64_t{t.sectors} * kPerSector;
        const std::int64_t first = std::int64_t{t.firstLsn} * kPerSector;
        ReferenceSums s;
        std::uint64_t high = 0;
        for (std::int64_t m = 1; m <= n; ++m) {
            if ((k == 0 && m < 2940) || (k + 1 == audio.size() && m > n - 2940))
                continue;
            const std::uint64_t p = std::uint64_t{sampleAt(disc, first + m - 1)} * static_cast<std::uint64_t>(m);
            s.v1 += static_cast<std::uint32_t>(p);
            high += p >> 32;
        }
        s.v2 = s.v1 + static_cast<std::uint32_t>(high);
        if (t.sectors > 450) {
            for (std::int64_t j = 0; j < kPerSector; ++j)
                s.frame450 += sampleAt(disc, first + 450 * kPerSector + j) * static_cast<std::uint32_t>(j + 1);
        }
        std::int64_t from = t.firstLsn, to = t.firstLsn + t.sectors;
        if (k == 0)
            from += 10;
        if (k + 1 == audio.size())
            to -= 10 + audioSectors % 10;
        uLong crc = crc32(0, nullptr, 0);
        if (to > from)
            crc = crc32(crc, reinterpret_cast<const Bytef *>(disc.image.data()) + from * kSectorBytes,
                        static_cast<uInt>((to - from) * kSectorBytes));
        s.ctdb = static_cast<std::uint32_t>(crc);
        sums.push_back(s);
    }
    return sums;
}

std::uint32_t referenceCtdbDiscCrc(const ReferenceDisc &disc)
{
    const std::vector<ReferenceTrack> audio = audioOf(disc);
    const std::int64_t start = audio.front().firstLsn;
    const std::int64_t end = audio.back().firstLsn + audio.back().sectors;
    const std::int64_t from = start + 10, to = end - 10 - (end - start) % 10;
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(disc.image.data()) + from * kSectorBytes,
                                            static_cast<uInt>((to - from) * kSectorBytes)));
}

std::vector<std::byte> referenceRecord(const ReferenceDisc &disc, const std::vector<ReferenceBlock> &blocks)
{
    const Ids ids = idsOf(disc);
    std::vector<std::byte> out;
    for (const ReferenceBlock &block : blocks) {
        out.push_back(static_cast<std::byte>(ids.audio));
        put32(out, ids.id1);
        put32(out, ids.id2);
        put32(out, ids.cddb);
        for (std::size_t k = 0; k < static_cast<std::size_t>(ids.audio); ++k) {
            out.push_back(static_cast<std::byte>(block.confidence.at(k)));
            put32(out, block.crc.at(k));
            put32(out, block.frame450.at(k));
        }
    }
    return out;
}

std::string referenceRecordPath(const ReferenceDisc &disc)
{
    const Ids ids = idsOf(disc);
    char path[80];
    std::snprintf(path, sizeof path, "%x/%x/%x/dBAR-%03d-%08x-%08x-%08x.bin", ids.id1 % 16, ids.id1 / 16 % 16,
                  ids.id1 / 256 % 16, ids.audio, ids.id1, ids.id2, ids.cddb);
    return path;
}

std::string referenceCtdbReply(const ReferenceDisc &disc, int confidence)
{
    std::string tracks;
    for (const ReferenceSums &s : referenceSums(disc)) {
        char hex[10];
        std::snprintf(hex, sizeof hex, tracks.empty() ? "%08x" : " %08x", s.ctdb);
        tracks += hex;
    }
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", referenceCtdbDiscCrc(disc));
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<ctdb xmlns=\"http://db.cuetools.net/ns/mmd-1.0#\" xmlns:ext=\"http://db.cuetools.net/ns/ext-1.0#\">\n"
           " <entry id=\"1\" crc32=\"" + std::string(crc) + "\" confidence=\"" + std::to_string(confidence) +
           "\" npar=\"8\" stride=\"5880\" trackcrcs=\"" + tracks + "\"/>\n</ctdb>\n";
}

}  // namespace rondalin::test
