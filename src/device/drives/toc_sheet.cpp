// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/drives/toc_sheet.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rondalin {

namespace {

constexpr int kSamplesPerSector = 588;
constexpr int kMaxBlockDepth = 8;

struct Token {
    enum class Kind { Word, String, Open, Close } kind = Kind::Word;
    std::string_view text;
};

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
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            const std::size_t end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end;
        } else if (c == '"') {
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '"' && text[j] != '\n')
                j += text[j] == '\\' ? 2 : 1;
            if (j >= text.size() || text[j] != '"')
                return std::nullopt;
            tokens.push_back({Token::Kind::String, text.substr(i + 1, j - i - 1)});
            i = j + 1;
        } else if (c == '{' || c == '}') {
            tokens.push_back({c == '{' ? Token::Kind::Open : Token::Kind::Close, text.substr(i, 1)});
            ++i;
        } else {
            std::size_t j = i;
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
    if (token.text.find(':') != std::string_view::npos)
        return CueSheet::parseTime(token.text);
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

struct TocTrack {
    CueTrackMode mode = CueTrackMode::Audio;
    bool haveFile = false;
    bool haveStart = false;
    std::int32_t fileStart = 0;
    std::optional<std::int32_t> length;
    std::int32_t startOffset = 0;
    bool preEmphasis = false;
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
        std::int64_t nextFileStart = m_tracks.front().fileStart;
        for (const TocTrack &track : m_tracks) {
            if (track.fileStart != nextFileStart)
                return std::nullopt;
            if (track.length && track.startOffset >= *track.length)
                return std::nullopt;
            // Both are times within a disc, so the sum fits; hasValidTracks() bounds it.
            sheet.tracks.push_back({track.mode, track.fileStart + track.startOffset, {}, {}, track.preEmphasis});
            // Only the last track may run to the end of the file without saying how long it is.
            nextFileStart = track.length ? nextFileStart + *track.length : -1;
        }
        if (!sheet.hasValidTracks())
            return std::nullopt;
        return sheet;
    }

private:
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
            return skipBlock();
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
            return file(*track);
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

    bool file(TocTrack &track)
    {
        const Token *name = next();
        if (track.haveFile || !name || name->kind != Token::Kind::String || name->text.empty()
            || name->text.find('\\') != std::string_view::npos)
            return false;
        if (m_file.empty())
            m_file = name->text;
        else if (name->text != m_file)
            return false;  // the image is read from a single file
        const Token *start = next();
        const auto fileStart = start ? tocTime(*start) : std::nullopt;
        if (!fileStart)
            return false;
        track.fileStart = *fileStart;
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
};

}  // namespace

std::optional<CueSheet> cueSheetFromToc(std::string_view text, const std::filesystem::path &folder)
{
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    auto tokens = tokenize(text);
    if (!tokens)
        return std::nullopt;
    return TocReader(std::move(*tokens)).read(folder);
}

}  // namespace rondalin
