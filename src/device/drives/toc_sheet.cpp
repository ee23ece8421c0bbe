// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/drives/toc_sheet.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rondalin {

namespace {

constexpr int kSamplesPerSector = 588;
constexpr int kSectorBytes = 2352;
constexpr int kMaxBlockDepth = 8;

struct Token {
    enum class Kind { Word, String, Open, Close } kind = Kind::Word;
    std::string_view text;
};

// Written out instead of calling isspace, whose answer depends on the locale and which must not be
// given a negative char.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Words, quoted strings (with backslash escapes), braces; // comments dropped.
std::optional<std::vector<Token>> tokenize(std::string_view text)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isBlank(c)) {
            // A comment is recognised only where a token could begin; slashes inside a word, as in
            // a//b, stay part of it.
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            const std::size_t end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end;
        } else if (c == '"') {
            std::size_t j = i + 1;
            // A backslash takes the character after it along, so \" does not end the string. The
            // step of two can pass the end of the text, which the check below treats as an
            // unclosed string.
            while (j < text.size() && text[j] != '"' && text[j] != '\n')
                j += text[j] == '\\' ? 2 : 1;
            if (j >= text.size() || text[j] != '"')
                return std::nullopt;
            // The text between the quotes is kept raw, with its escapes still in it.
            tokens.push_back({Token::Kind::String, text.substr(i + 1, j - i - 1)});
            i = j + 1;
        } else if (c == '{' || c == '}') {
            tokens.push_back({c == '{' ? Token::Kind::Open : Token::Kind::Close, text.substr(i, 1)});
            ++i;
        } else {
            std::size_t j = i;
            // Quotes and braces end a word without a blank, so CD_TEXT{ gives a word and an
            // opening brace.
            while (j < text.size() && !isBlank(text[j]) && text[j] != '"' && text[j] != '{' && text[j] != '}')
                ++j;
            tokens.push_back({Token::Kind::Word, text.substr(i, j - i)});
            i = j;
        }
    }
    return tokens;
}

// A time in sectors: mm:ss:ff, or a count of samples that fills whole sectors.
std::optional<std::int32_t> tocTime(const Token &token)
{
    if (token.kind != Token::Kind::Word)
        return std::nullopt;
    // Only the form with colons goes to the cue parser. A plain number is a count of samples: 1176
    // is 2 sectors, while 1000 is refused because it leaves a remainder.
    if (token.text.find(':') != std::string_view::npos)
        return CueSheet::parseTime(token.text);
    // Ten digits at most keep the sum below far inside 64 bits.
    if (token.text.empty() || token.text.size() > 10)
        return std::nullopt;
    std::int64_t samples = 0;
    for (const char c : token.text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        samples = samples * 10 + (c - '0');
    }
    if (samples % kSamplesPerSector != 0 || samples / kSamplesPerSector > kMaxDiscSectors)
        return std::nullopt;
    return static_cast<std::int32_t>(samples / kSamplesPerSector);
}

// "#bytes": where in its file a track's data begins, in whole sectors.
std::optional<std::int32_t> byteOffset(const Token &token)
{
    if (token.kind != Token::Kind::Word || !token.text.starts_with('#') || token.text.size() < 2 || token.text.size() > 12)
        return std::nullopt;
    std::int64_t bytes = 0;
    for (const char c : token.text.substr(1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        bytes = bytes * 10 + (c - '0');
    }
    if (bytes % kSectorBytes != 0 || bytes / kSectorBytes > kMaxDiscSectors)
        return std::nullopt;
    return static_cast<std::int32_t>(bytes / kSectorBytes);
}

// A quoted string's bytes with its escapes undone: \" and \\, and \nnn in octal as cdrdao
// writes a byte outside ASCII. Cut to a length no real disc's text reaches.
std::string unescaped(std::string_view text)
{
    constexpr std::size_t kMaxTextBytes = 1024;
    std::string bytes;
    for (std::size_t i = 0; i < text.size() && bytes.size() < kMaxTextBytes; ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            bytes.push_back(text[i]);
            continue;
        }
        int value = 0;
        std::size_t digits = 0;
        while (digits < 3 && i + 1 + digits < text.size() && text[i + 1 + digits] >= '0' && text[i + 1 + digits] <= '7')
            value = value * 8 + (text[i + 1 + digits++] - '0');
        if (digits > 0) {
            bytes.push_back(static_cast<char>(value & 0xFF));
            i += digits;
        } else {
            bytes.push_back(text[++i]);
        }
    }
    return bytes;
}

struct TocTrack {
    CueTrackMode mode = CueTrackMode::Audio;
    bool haveFile = false;
    bool haveStart = false;
    std::int32_t fileStart = 0;
    std::optional<std::int32_t> length;
    std::int32_t startOffset = 0;
    std::int32_t silence = 0;  // SILENCE, ZERO or PREGAP before the file's data: not in the file
    bool preEmphasis = false;
    std::string title;
    std::string performer;
};

class TocReader {
public:
    explicit TocReader(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    std::optional<CueSheet> read(const std::filesystem::path &folder)
    {
        while (m_at < m_tokens.size()) {
            if (!statement())
                return std::nullopt;
        }
        if (m_tracks.empty() || !m_tracks.back().haveFile)
            return std::nullopt;

        const std::filesystem::path named{std::string(m_file)};
        CueSheet sheet;
        sheet.file = named.is_absolute() ? named : folder / named;
        sheet.title = m_discTitle;
        sheet.performer = m_discPerformer;
        std::int64_t nextFileStart = m_tracks.front().fileStart;
        for (const TocTrack &track : m_tracks) {
            if (track.fileStart != nextFileStart)
                return std::nullopt;
            // START counts from the track's beginning, its silence included; the silence is not in
            // the file, and what is not in the file is not played.
            const std::int32_t intoFile = std::max(track.startOffset - track.silence, 0);
            if (track.length && intoFile >= *track.length)
                return std::nullopt;
            // Both are times within a disc, so the sum fits; hasValidTracks() bounds it.
            const std::int32_t start = track.fileStart + intoFile;
            sheet.tracks.push_back({track.mode, start, track.title, track.performer, track.preEmphasis, 0, start});
            // Only the last track may run to the end of the file without saying how long it is.
            nextFileStart = track.length ? nextFileStart + *track.length : -1;
        }
        if (!sheet.hasValidTracks())
            return std::nullopt;
        return sheet;
    }

private:
    // Hands out the next token and moves past it even when the caller then rejects it. That does
    // no harm, as a rejected token ends the whole read. Null at the end.
    const Token *next()
    {
        return m_at < m_tokens.size() ? &m_tokens[m_at++] : nullptr;
    }

    const Token *peek() const { return m_at < m_tokens.size() ? &m_tokens[m_at] : nullptr; }

    bool nextIs(Token::Kind kind)
    {
        const Token *token = next();
        return token && token->kind == kind;
    }

    bool nextWordIs(std::string_view word)
    {
        const Token *token = next();
        return token && token->kind == Token::Kind::Word && token->text == word;
    }

    // A { ... } block, braces balanced and not too deep.
    bool skipBlock()
    {
        if (!nextIs(Token::Kind::Open))
            return false;
        int depth = 1;
        while (depth > 0) {
            const Token *token = next();
            if (!token)
                return false;
            // Eight levels are accepted and the ninth opening brace fails. Braces inside quoted
            // strings are not counted, as those are String tokens.
            if (token->kind == Token::Kind::Open && ++depth > kMaxBlockDepth)
                return false;
            if (token->kind == Token::Kind::Close)
                --depth;
        }
        return true;
    }

    TocTrack *currentTrack() { return m_tracks.empty() ? nullptr : &m_tracks.back(); }

    bool statement()
    {
        const Token *token = next();
        if (!token || token->kind != Token::Kind::Word)
            return false;
        const std::string_view word = token->text;
        TocTrack *track = currentTrack();

        if (word == "CD_DA" || word == "CD_ROM" || word == "CD_ROM_XA")
            return !track && !std::exchange(m_haveHeader, true);
        if (word == "CATALOG")
            return !track && nextIs(Token::Kind::String);
        if (word == "CD_TEXT")
            return cdText(track ? track->title : m_discTitle, track ? track->performer : m_discPerformer);
        if (word == "TRACK")
            return beginTrack();
        if (!track)
            return false;
        if (word == "NO") {
            const Token *what = next();
            return what && what->kind == Token::Kind::Word && (what->text == "COPY" || what->text == "PRE_EMPHASIS");
        }
        if (word == "PRE_EMPHASIS") {
            track->preEmphasis = true;
            return true;
        }
        if (word == "COPY" || word == "TWO_CHANNEL_AUDIO" || word == "FOUR_CHANNEL_AUDIO")
            return true;
        if (word == "ISRC")
            return nextIs(Token::Kind::String);
        if (word == "FILE" || word == "AUDIOFILE")
            return file(*track, true);
        if (word == "DATAFILE")
            return file(*track, false);
        if (word == "SILENCE" || word == "ZERO" || word == "PREGAP") {
            // ZERO may name the kind of sectors it stands for before its length.
            const Token *length = next();
            while (length && word == "ZERO" && length->kind == Token::Kind::Word && !tocTime(*length)
                   && (length->text.starts_with("MODE") || length->text == "AUDIO" || length->text.starts_with("RW")))
                length = next();
            const auto sectors = length ? tocTime(*length) : std::nullopt;
            if (!sectors)
                return false;
            // Only what comes before the file's data is a pregap; silence after it is never read.
            if (!track->haveFile) {
                track->silence += *sectors;
                if (word == "PREGAP") {
                    track->haveStart = true;
                    track->startOffset = track->silence;
                }
            }
            return true;
        }
        if (word == "START") {
            const Token *at = next();
            const auto offset = at ? tocTime(*at) : std::nullopt;
            if (!track->haveFile || track->haveStart || !offset)
                return false;
            track->haveStart = true;
            track->startOffset = *offset;
            return true;
        }
        if (word == "INDEX") {
            const Token *at = next();
            return track->haveFile && at && tocTime(*at);
        }
        return false;
    }

    bool beginTrack()
    {
        if ((!m_tracks.empty() && !m_tracks.back().haveFile) || m_tracks.size() == std::size_t{kMaxTracks})
            return false;
        const Token *mode = next();
        if (!mode || mode->kind != Token::Kind::Word)
            return false;
        TocTrack track;
        if (mode->text == "AUDIO")
            track.mode = CueTrackMode::Audio;
        else if (mode->text == "MODE1_RAW")
            track.mode = CueTrackMode::Mode1Raw;
        else if (mode->text == "MODE2_RAW")
            track.mode = CueTrackMode::Mode2Raw;
        else
            return false;
        m_tracks.push_back(track);
        return true;
    }

    // TITLE and PERFORMER of a CD_TEXT block's first language, into `title` and `performer`;
    // every other item, language map and binary value passed over.
    bool cdText(std::string &title, std::string &performer)
    {
        if (!nextIs(Token::Kind::Open))
            return false;
        for (;;) {
            const Token *token = next();
            if (!token)
                return false;
            if (token->kind == Token::Kind::Close)
                return true;
            if (token->kind != Token::Kind::Word)
                return false;
            if (token->text == "LANGUAGE_MAP") {
                if (!skipBlock())
                    return false;
                continue;
            }
            if (token->text != "LANGUAGE")
                return false;
            const Token *number = next();
            if (!number || number->kind != Token::Kind::Word || !nextIs(Token::Kind::Open))
                return false;
            const bool first = number->text == "0";
            for (;;) {
                const Token *item = next();
                if (!item)
                    return false;
                if (item->kind == Token::Kind::Close)
                    break;
                if (item->kind != Token::Kind::Word)
                    return false;
                const Token *value = peek();
                if (!value)
                    return false;
                if (value->kind == Token::Kind::Open) {
                    if (!skipBlock())
                        return false;
                    continue;
                }
                ++m_at;
                if (value->kind != Token::Kind::String)
                    return false;
                if (first && item->text == "TITLE")
                    title = unescaped(value->text);
                else if (first && item->text == "PERFORMER")
                    performer = unescaped(value->text);
            }
        }
    }

    // FILE or AUDIOFILE "name" [#offset] start [length]; DATAFILE "name" [#offset] [length].
    bool file(TocTrack &track, bool withStart)
    {
        const Token *name = next();
        if (track.haveFile || !name || name->kind != Token::Kind::String || name->text.empty()
            || name->text.find('\\') != std::string_view::npos)
            return false;
        if (m_file.empty())
            m_file = name->text;
        else if (name->text != m_file)
            return false;  // the image is read from a single file
        std::int32_t offset = 0;
        if (const Token *at = peek(); at && at->kind == Token::Kind::Word && at->text.starts_with('#')) {
            const auto bytes = byteOffset(*at);
            if (!bytes)
                return false;
            offset = *bytes;
            ++m_at;
        }
        std::optional<std::int32_t> fileStart = 0;
        if (withStart) {
            const Token *start = next();
            fileStart = start ? tocTime(*start) : std::nullopt;
        }
        if (!fileStart)
            return false;
        track.fileStart = offset + *fileStart;
        if (const Token *length = peek(); length && tocTime(*length)) {
            track.length = tocTime(*length);
            ++m_at;
        }
        track.haveFile = true;
        return true;
    }

    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
    bool m_haveHeader = false;
    std::string_view m_file;
    std::vector<TocTrack> m_tracks;
    std::string m_discTitle;
    std::string m_discPerformer;
};

}  // namespace

std::optional<CueSheet> cueSheetFromToc(std::string_view text, const std::filesystem::path &folder)
{
    // A NUL would cut the file name short wherever it is passed on as a C string.
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    auto tokens = tokenize(text);
    if (!tokens)
        return std::nullopt;
    return TocReader(std::move(*tokens)).read(folder);
}

}  // namespace rondalin
