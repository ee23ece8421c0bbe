// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ini_text.h"

#include <utility>
#include <vector>

namespace rondalin {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The section a line opens, if it is a section line.
std::optional<std::string_view> sectionOf(std::string_view line)
{
    line = trimmed(line);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    return trimmed(line.substr(1, line.size() - 2));
}

// The value a line gives `key`, if it sets it.
std::optional<std::string_view> valueFor(std::string_view line, std::string_view key)
{
    line = trimmed(line);
    if (line.empty() || line.front() == ';' || line.front() == '#')
        return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || trimmed(line.substr(0, equals)) != key)
        return std::nullopt;
    return trimmed(line.substr(equals + 1));
}

}  // namespace

std::optional<std::string> iniValue(std::string_view text, std::string_view section, std::string_view key)
{
    std::optional<std::string> found;
    bool inSection = false;
    for (const std::string_view line : linesOf(text)) {
        if (const auto opened = sectionOf(line)) {
            inSection = *opened == section;
            continue;
        }
        if (!inSection)
            continue;
        if (auto value = valueFor(line, key)) {
            if (value->size() >= 2 && value->front() == '"' && value->back() == '"')
                value = value->substr(1, value->size() - 2);
            found = std::string(*value);
        }
    }
    return found;
}

std::string withIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value)
{
    const std::string setting = std::string(key) + "=" + std::string(value);
    std::vector<std::string> lines;
    bool inSection = false;
    bool set = false;
    std::optional<std::size_t> endOfSection;  // where a new key goes: after the section's last line
    for (const std::string_view line : linesOf(text)) {
        if (const auto opened = sectionOf(line)) {
            inSection = *opened == section;
            lines.emplace_back(line);
            if (inSection && !endOfSection)
                endOfSection = lines.size();
            continue;
        }
        if (inSection && valueFor(line, key)) {
            lines.push_back(setting);
            set = true;
            continue;
        }
        lines.emplace_back(line);
        if (inSection && !trimmed(line).empty() && endOfSection && !set)
            endOfSection = lines.size();
    }
    if (!set && endOfSection) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*endOfSection), setting);
    } else if (!set) {
        if (!lines.empty() && !trimmed(lines.back()).empty())
            lines.emplace_back();
        // Appended piece by piece: GCC 12 at -O3 sees an overlap in "[" + std::string(...)
        // that is not there (-Wrestrict).
        std::string header = "[";
        header.append(section).append("]");
        lines.push_back(std::move(header));
        lines.push_back(setting);
    }
    std::string result;
    for (const std::string &line : lines)
        result += line + "\n";
    return result;
}

}  // namespace rondalin
