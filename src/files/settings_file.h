// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/held_folder.h"

namespace rondalin {

// The player's settings file (rondalin.conf), one value at a time: read and written through its
// folder, held open from the first read or write and opened again once it is gone. Others may
// read the settings, as with any configuration, but never write them. Each room that keeps a
// setting there has one of these; a write replaces the whole file and keeps every other line.
class SettingsFile {
public:
    // A settings file is a few lines; anything much larger is not one of ours.
    static constexpr std::int64_t kMaxBytes = 64 * 1024;
    static constexpr mode_t kClosedTo = 022;

    // `file`, an absolute path; an empty or relative one keeps nothing.
    explicit SettingsFile(std::filesystem::path file);

    bool keepsNothing() const { return m_file.empty(); }
    // The value of `key` in `section`; none when the file, its folder or the key is not there.
    std::optional<std::string> value(std::string_view section, std::string_view key);
    // Sets `key` in `section`, making the folder when it is missing; false when nothing could be
    // written.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);

private:
    HeldFolder *folder(HeldFolder::Make make);

    std::filesystem::path m_file;
    std::optional<HeldFolder> m_folder;
};

}  // namespace rondalin
