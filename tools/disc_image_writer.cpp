// SPDX-License-Identifier: GPL-3.0-or-later
#include "disc_image_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>

#include "disc/disc_limits.h"

namespace rondalin {

namespace {

constexpr int kSectorBytes = 2352;
constexpr int kSamplesPerSector = 588;  // stereo sample pairs in one CD-DA sector
constexpr double kToneAmplitude = 8192.0;
constexpr double kSampleRate = 44100.0;

using Sector = std::array<unsigned char, kSectorBytes>;

// Splits a sector count into the sheet's mm:ss:ff, at 75 sectors to the second: 4650 becomes
// 01:02:00.
std::string msf(std::int64_t sectors)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(sectors / kFramesPerMinute),
                  static_cast<int>(sectors / kFramesPerSecond % 60),
                  static_cast<int>(sectors % kFramesPerSecond));
    return text;
}

void fillToneSector(Sector &sector, int track, std::int64_t firstSample, bool bigEndian)
{
    for (int i = 0; i < kSamplesPerSector; ++i) {
        // The unsigned cast keeps the two's complement bits, so the high byte can be shifted out
        // of a negative sample: -2 is 0xFFFE, stored as FE FF, or as FF FE when big-endian.
        const auto value = static_cast<std::uint16_t>(toneSample(track, firstSample + i));
        const auto low = static_cast<unsigned char>(value & 0xFF);
        const auto high = static_cast<unsigned char>(value >> 8);
        const unsigned char first = bigEndian ? high : low;
        const unsigned char second = bigEndian ? low : high;
        unsigned char *frame = sector.data() + i * 4;
        frame[0] = first;
        frame[1] = second;
        frame[2] = first;
        frame[3] = second;
    }
}

// xorshift64: the same bytes on every run, different for every data track.
void fillDataSector(Sector &sector, std::uint64_t &state)
{
    for (unsigned char &byte : sector) {
        // A state of zero would yield only zeros for ever, so the seed must not be zero. The
        // caller keeps the state between sectors, which lets the noise run on through the track.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        byte = static_cast<unsigned char>(state >> 56);
    }
}

bool fitsOnACd(const DiscImageLayout &disc)
{
    if (disc.tracks.empty() || disc.tracks.size() > kMaxTracks)
        return false;
    std::int64_t total = 0;
    for (const TrackLayout &track : disc.tracks) {
        if (track.sectors <= 0 || track.sectors > kMaxDiscSectors)
            return false;
        total += track.sectors;
    }
    return total <= kMaxDiscSectors;
}

bool fitsACueLine(const std::string &text)
{
    return text.find_first_of("\"\r\n") == std::string::npos;
}

bool fitsACueLine(const CueText &text)
{
    return fitsACueLine(text.title) && fitsACueLine(text.performer);
}

bool textFits(const DiscImageLayout &disc, const CueDiscText &text)
{
    if (text.tracks.size() > disc.tracks.size() || !fitsACueLine(text.disc))
        return false;
    return std::all_of(text.tracks.begin(), text.tracks.end(),
                       [](const CueText &text) { return fitsACueLine(text); });
}

std::string textLines(const std::string &indent, const CueText &text)
{
    std::string lines;
    if (!text.title.empty())
        lines += indent + "TITLE \"" + text.title + "\"\n";
    if (!text.performer.empty())
        lines += indent + "PERFORMER \"" + text.performer + "\"\n";
    return lines;
}

std::string cueSheetText(const std::string &binName, const DiscImageLayout &disc, const CueDiscText &cdText)
{
    std::string text = textLines("", cdText.disc);
    const bool sessions = std::any_of(disc.tracks.begin(), disc.tracks.end(), [](const TrackLayout &t) { return t.newSession; });
    if (sessions)
        text += "REM SESSION 01\n";
    text += "FILE \"" + binName + "\" " + (disc.bigEndian ? "MOTOROLA" : "BINARY") + "\n";
    std::int64_t start = 0;
    int session = 1;
    for (std::size_t i = 0; i < disc.tracks.size(); ++i) {
        char number[16];
        if (disc.tracks[i].newSession && i > 0) {
            std::snprintf(number, sizeof number, "%02d", ++session % 100);
            text += std::string("  REM SESSION ") + number + "\n";
        }
        std::snprintf(number, sizeof number, "%02d", static_cast<int>(i + 1));
        text += std::string("  TRACK ") + number + (disc.tracks[i].data ? " MODE1/2352\n" : " AUDIO\n");
        if (disc.tracks[i].preEmphasis)
            text += "    FLAGS PRE\n";
        if (i < cdText.tracks.size())
            text += textLines("    ", cdText.tracks[i]);
        text += "    INDEX 01 " + msf(start) + "\n";
        start += disc.tracks[i].sectors;
    }
    return text;
}

// CRC-16 of a CD-TEXT pack (polynomial x^16 + x^12 + x^5 + 1), stored inverted.
std::uint16_t packCrc(const std::uint8_t *bytes, std::size_t count)
{
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= static_cast<std::uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return static_cast<std::uint16_t>(~crc);
}

}  // namespace

std::vector<std::uint8_t> cdTextPacks(const std::vector<CdTextBlockLayout> &blocks, int lastTrack)
{
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, 8> lastSequence{};
    std::array<std::uint8_t, 8> languages{};
    for (std::size_t b = 0; b < blocks.size() && b < 8; ++b)
        languages[b] = static_cast<std::uint8_t>(blocks[b].language);
    int sequence = 0;
    for (std::size_t b = 0; b < blocks.size() && b < 8; ++b) {
        const CdTextBlockLayout &block = blocks[b];
        const bool doubleByte = block.characterSet == 0x80;
        std::array<std::uint8_t, 16> packsOfType{};
        const auto addPack = [&](std::uint8_t type, int track, int position, const std::uint8_t *text) {
            std::array<std::uint8_t, 18> pack{type, static_cast<std::uint8_t>(track), static_cast<std::uint8_t>(sequence++),
                                              static_cast<std::uint8_t>((doubleByte ? 0x80 : 0) | (b << 4) | std::min(position, 15))};
            std::copy_n(text, 12, pack.begin() + 4);
            const std::uint16_t crc = packCrc(pack.data(), 16);
            pack[16] = static_cast<std::uint8_t>(crc >> 8);
            pack[17] = static_cast<std::uint8_t>(crc);
            out.insert(out.end(), pack.begin(), pack.end());
            ++packsOfType[type & 0x0F];
        };
        const std::pair<std::uint8_t, const std::vector<std::string> *> kinds[] = {{0x80, &block.titles},
                                                                                  {0x81, &block.performers}};
        for (const auto &[type, strings] : kinds) {
            if (strings->empty())
                continue;
            std::vector<std::uint8_t> text;
            std::vector<std::pair<int, int>> origin;  // each byte's track and place in its string
            for (std::size_t track = 0; track < strings->size(); ++track) {
                const std::string &value = (*strings)[track];
                const std::size_t terminator = doubleByte ? 2 : 1;
                for (std::size_t i = 0; i < value.size() + terminator; ++i) {
                    text.push_back(i < value.size() ? static_cast<std::uint8_t>(value[i]) : 0);
                    origin.emplace_back(static_cast<int>(track), static_cast<int>(i));
                }
            }
            for (std::size_t at = 0; at < text.size(); at += 12) {
                std::array<std::uint8_t, 12> chunk{};
                std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(at), std::min<std::size_t>(12, text.size() - at),
                            chunk.begin());
                addPack(type, origin[at].first, origin[at].second, chunk.data());
            }
        }
        packsOfType[0x0F] = 3;
        std::array<std::uint8_t, 36> size{};
        size[0] = static_cast<std::uint8_t>(block.characterSet);
        size[1] = 1;
        size[2] = static_cast<std::uint8_t>(lastTrack);
        std::copy(packsOfType.begin(), packsOfType.end(), size.begin() + 4);
        lastSequence[b] = static_cast<std::uint8_t>(sequence + 2);
        std::copy(lastSequence.begin(), lastSequence.end(), size.begin() + 20);
        std::copy(languages.begin(), languages.end(), size.begin() + 28);
        for (int i = 0; i < 3; ++i)
            addPack(0x8F, i, 0, size.data() + 12 * i);
    }
    return out;
}

std::vector<unsigned char> trackBytes(const TrackLayout &layout, int track)
{
    std::vector<unsigned char> bytes;
    if (layout.sectors <= 0 || layout.sectors > kMaxDiscSectors)
        return bytes;
    bytes.reserve(static_cast<std::size_t>(layout.sectors) * kSectorBytes);
    Sector sector{};
    std::uint64_t noise = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(track);
    for (std::int64_t s = 0; s < layout.sectors; ++s) {
        if (layout.data)
            fillDataSector(sector, noise);
        else
            fillToneSector(sector, track, s * kSamplesPerSector, false);
        bytes.insert(bytes.end(), sector.begin(), sector.end());
    }
    return bytes;
}

double toneFrequency(int track)
{
    return 200.0 + 100.0 * track;
}

std::int16_t toneSample(int track, std::int64_t k)
{
    // The phase comes from k alone, so a tone continues unbroken across sectors filled one by one.
    // Track 1, at 300 Hz, repeats every 147 samples.
    const double phase = 2.0 * std::numbers::pi * toneFrequency(track) * static_cast<double>(k) / kSampleRate;
    return static_cast<std::int16_t>(std::lround(kToneAmplitude * std::sin(phase)));
}

std::filesystem::path binPathFor(const std::filesystem::path &cuePath)
{
    std::filesystem::path bin = cuePath;
    bin.replace_extension(cuePath.extension() == ".CUE" ? ".BIN" : ".bin");
    return bin;
}

bool writeDiscImage(const std::filesystem::path &cuePath, const DiscImageLayout &disc, const CueDiscText &text)
{
    if (!fitsOnACd(disc) || !textFits(disc, text))
        return false;
    const std::filesystem::path binPath = binPathFor(cuePath);
    if (binPath == cuePath)
        return false;

    std::ofstream bin(binPath, std::ios::binary | std::ios::trunc);
    if (!bin)
        return false;
    Sector sector{};
    for (std::size_t i = 0; i < disc.tracks.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        const TrackLayout &track = disc.tracks[i];
        std::uint64_t noise = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(number);
        for (std::int64_t s = 0; s < track.sectors; ++s) {
            if (track.data)
                fillDataSector(sector, noise);
            else
                fillToneSector(sector, number, s * kSamplesPerSector, disc.bigEndian);
            bin.write(reinterpret_cast<const char *>(sector.data()), sector.size());
        }
    }
    bin.close();
    if (!bin)
        return false;

    std::ofstream cue(cuePath, std::ios::trunc);
    if (!cue)
        return false;
    cue << cueSheetText(binPath.filename().string(), disc, text);
    cue.close();
    return static_cast<bool>(cue);
}

}  // namespace rondalin
