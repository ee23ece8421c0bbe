// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rondalin {

// The settings file's text, in the INI form QSettings reads and writes: "[section]" lines and
// "key=value" lines beneath them. Only what the program reads and writes itself is
// understood; every other line is kept as it stands.

// The value of `key` in `section`, surrounding blanks and one pair of double quotes taken off;
// the last one when the key is there more than once.
std::optional<std::string> iniValue(std::string_view text, std::string_view section, std::string_view key);

// `text` with `key` in `section` set to `value`: every line that sets it is changed, or the
// key is added to the section, or the section to the end.
std::string withIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value);

}  // namespace rondalin
