// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/file_names.h"

#include <cstdint>
#include <cstdio>

namespace rondalin {

namespace {

// The length of the UTF-8 sequence starting at text[i], 0 when it is not a valid one.
std::size_t sequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    // C1 controls (U+0080..U+009F) are controls too.
    if (code >= 0x80 && code <= 0x9F)
        return 0;
    return length;
}

bool isRefused(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<'
           || c == '>' || c == '|';
}

}  // namespace

std::string nameFitForFiles(std::string_view text, std::size_t reserve)
{
    const std::size_t limit = reserve >= kMaxNameBytes ? 0 : kMaxNameBytes - reserve;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
        if (space) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
            ++i;
            continue;
        }
        const std::size_t length = sequenceLength(text, i);
        std::string piece;
        if (length == 0) {
            piece = "_";
            i += 1;
        } else if (length == 1 && isRefused(c)) {
            piece = "_";
            i += 1;
        } else {
            piece = std::string(text.substr(i, length));
            i += length;
        }
        if (out.empty() && piece == ".")
            continue;
        if (out.size() + piece.size() > limit)
            break;
        out += piece;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out;
}

std::string albumFolderName(std::string_view albumArtist, std::string_view album, std::string_view year)
{
    const std::string artist = nameFitForFiles(albumArtist);
    const std::string title = nameFitForFiles(album);
    const std::string when = nameFitForFiles(year);
    std::string name = artist;
    if (!title.empty())
        name += (name.empty() ? "" : " - ") + title;
    if (!when.empty())
        name += (name.empty() ? "(" : " (") + when + ")";
    if (name.empty())
        return "Unknown album";
    return nameFitForFiles(name);
}

std::string trackFileName(int number, std::string_view title)
{
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%02d - ", number);
    std::string stem = nameFitForFiles(title, sizeof ".flac" - 1 + std::string_view(prefix).size());
    if (stem.empty()) {
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "Track %02d", number);
        stem = fallback;
    }
    return prefix + stem + ".flac";
}

std::string numberedName(std::string_view name, int attempt)
{
    if (attempt <= 1)
        return std::string(name);
    const std::size_t dot = name.rfind('.');
    const std::string_view stem = dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string_view suffix = stem.size() == name.size() ? std::string_view{} : name.substr(stem.size());
    const std::string mark = " (" + std::to_string(attempt) + ")";
    // Cut the stem to a character's boundary so that the mark and the suffix still fit.
    std::string cut = nameFitForFiles(stem, mark.size() + suffix.size());
    return cut + mark + std::string(suffix);
}

}  // namespace rondalin
