// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/drives/cd_text_packs.h"

#include <array>
#include <string>
#include <vector>

#include <QStringDecoder>

#include "disc/disc_limits.h"

namespace rondalin {

namespace {

constexpr int kBlocks = 8;
constexpr std::size_t kTextBytes = 12;
constexpr std::uint8_t kTitlePack = 0x80;
constexpr std::uint8_t kPerformerPack = 0x81;
constexpr std::uint8_t kSizePack = 0x8F;

// Character set codes of a block's size information.
constexpr int kLatin1 = 0x00;
constexpr int kAscii = 0x01;
constexpr int kMsJis = 0x80;

struct Block {
    std::array<std::vector<const std::uint8_t *>, 2> kinds;  // title and performer packs, in disc order
    std::array<std::uint8_t, 3 * kTextBytes> size{};
    int sizeParts = 0;  // a bit for each of the three size packs seen
    bool doubleByte = false;
};

// Every string of one kind of one block, by track (0 the disc), as raw bytes.
std::vector<std::optional<std::string>> stringsOf(const std::vector<const std::uint8_t *> &packs, bool doubleByte,
                                                  int lastTrack)
{
    std::vector<std::optional<std::string>> strings(static_cast<std::size_t>(lastTrack) + 1);
    int track = -1;
    std::string pending;
    bool inString = false;  // bytes of a string taken since the last terminator
    const auto finish = [&] {
        if (track >= 0 && track <= lastTrack && !strings[static_cast<std::size_t>(track)]) {
            const bool same = doubleByte ? pending == "\t\t" : pending == "\t";
            // A tab stands for the string of the track before.
            if (same && track > 0)
                strings[static_cast<std::size_t>(track)] = strings[static_cast<std::size_t>(track - 1)].value_or(std::string());
            else
                strings[static_cast<std::size_t>(track)] = pending;
        }
        if (track >= 0)
            ++track;
        pending.clear();
        inString = false;
    };
    bool skipZero = false;  // the second byte of a double-byte terminator
    for (const std::uint8_t *pack : packs) {
        // A pack that starts a string says whose it is: read on from there, whatever came before.
        const int packTrack = pack[1] & 0x7F;
        if (!inString && (track < 0 || (pack[3] & 0x0F) == 0))
            track = packTrack;
        for (std::size_t i = 4; i < 4 + kTextBytes; ++i) {
            const std::uint8_t byte = pack[i];
            if (skipZero) {
                skipZero = false;
                if (byte == 0)
                    continue;
            }
            if (byte == 0) {
                finish();
                skipZero = doubleByte;
                continue;
            }
            if (pending.size() < 4 * static_cast<std::size_t>(kMaxDiscTextLength)) {
                pending.push_back(static_cast<char>(byte));
                inString = true;
            }
        }
    }
    return strings;
}

QString decoded(const std::string &bytes, int characterSet)
{
    if (characterSet == kMsJis) {
        QStringDecoder decoder("Shift_JIS");
        if (!decoder.isValid())
            return {};
        return tidyText(decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))));
    }
    // Discs burned from UTF-8 text carry it in a block that says ISO 8859-1: read as a cue
    // sheet's text is, UTF-8 where the bytes are UTF-8, else Latin-1.
    return tidyDiscText(bytes);
}

}  // namespace

std::optional<DiscText> discTextFromPacks(std::span<const std::uint8_t> packs, int firstTrack, int lastTrack,
                                          int language)
{
    if (firstTrack < 1 || lastTrack < firstTrack || lastTrack > kMaxTracks)
        return std::nullopt;
    std::array<Block, kBlocks> blocks;
    for (std::size_t at = 0; at + kCdTextPackBytes <= packs.size(); at += kCdTextPackBytes) {
        const std::uint8_t *pack = packs.data() + at;
        Block &block = blocks[(pack[3] >> 4) & 0x07];
        if (pack[0] == kTitlePack || pack[0] == kPerformerPack) {
            block.kinds[pack[0] - kTitlePack].push_back(pack);
            block.doubleByte = block.doubleByte || (pack[3] & 0x80) != 0;
        } else if (pack[0] == kSizePack && pack[1] < 3) {
            std::copy_n(pack + 4, kTextBytes, block.size.begin() + pack[1] * static_cast<std::ptrdiff_t>(kTextBytes));
            block.sizeParts |= 1 << pack[1];
        }
    }

    std::optional<DiscText> chosen;
    for (int number = 0; number < kBlocks; ++number) {
        const Block &block = blocks[static_cast<std::size_t>(number)];
        if (block.kinds[0].empty() && block.kinds[1].empty())
            continue;
        const bool sized = block.sizeParts == 0x07;
        const int characterSet = sized ? block.size[0] : kLatin1;
        if (characterSet != kLatin1 && characterSet != kAscii && characterSet != kMsJis)
            continue;
        const int blockLanguage = sized ? block.size[28 + number] : 0;
        const bool doubleByte = block.doubleByte || characterSet == kMsJis;
        const auto titles = stringsOf(block.kinds[0], doubleByte, lastTrack);
        const auto performers = stringsOf(block.kinds[1], doubleByte, lastTrack);
        DiscText text;
        const auto field = [&](const std::vector<std::optional<std::string>> &strings, int track) {
            const auto &raw = strings[static_cast<std::size_t>(track)];
            return raw ? decoded(*raw, characterSet) : QString();
        };
        text.title = field(titles, 0);
        text.performer = field(performers, 0);
        for (int track = firstTrack; track <= lastTrack; ++track)
            text.tracks.push_back({field(titles, track), field(performers, track)});
        if (text.isEmpty())
            continue;
        if (language != 0 && blockLanguage == language)
            return text;
        if (!chosen)
            chosen = std::move(text);
    }
    return chosen;
}

int cdTextLanguage(const QLocale &locale)
{
    struct Code {
        QLocale::Language language;
        int code;
    };
    static constexpr Code kCodes[] = {
        {QLocale::Czech, 0x06},      {QLocale::Danish, 0x07},    {QLocale::German, 0x08},
        {QLocale::English, 0x09},    {QLocale::Spanish, 0x0A},   {QLocale::French, 0x0F},
        {QLocale::Italian, 0x15},    {QLocale::Hungarian, 0x1B}, {QLocale::Dutch, 0x1D},
        {QLocale::NorwegianBokmal, 0x1E}, {QLocale::Polish, 0x20}, {QLocale::Portuguese, 0x21},
        {QLocale::Finnish, 0x27},    {QLocale::Swedish, 0x28},   {QLocale::Turkish, 0x29},
        {QLocale::Russian, 0x56},    {QLocale::Korean, 0x65},    {QLocale::Japanese, 0x69},
        {QLocale::Chinese, 0x75},
    };
    for (const Code &entry : kCodes) {
        if (entry.language == locale.language())
            return entry.code;
    }
    return 0;
}

}  // namespace rondalin
