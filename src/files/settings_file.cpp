// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/settings_file.h"

#include "files/ini_text.h"

namespace rondalin {

SettingsFile::SettingsFile(std::filesystem::path file) : m_file(std::move(file))
{
    if (!m_file.is_absolute() || !m_file.has_filename())
        m_file.clear();
}

HeldFolder *SettingsFile::folder(HeldFolder::Make make)
{
    if (m_file.empty())
        return nullptr;
    if (!m_folder || m_folder->isGone())
        m_folder = HeldFolder::open(m_file.parent_path(), kClosedTo, make);
    return m_folder ? &*m_folder : nullptr;
}

std::optional<std::string> SettingsFile::value(std::string_view section, std::string_view key)
{
    HeldFolder *held = folder(HeldFolder::Make::No);
    const std::optional<std::string> text = held ? held->read(m_file.filename(), kMaxBytes) : std::nullopt;
    return text ? iniValue(*text, section, key) : std::nullopt;
}

bool SettingsFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    HeldFolder *held = folder(HeldFolder::Make::Yes);
    if (!held)
        return false;
    // Whatever else the file says is kept; a file that is not ours is replaced.
    const std::string text = held->read(m_file.filename(), kMaxBytes).value_or(std::string());
    return held->replace(m_file.filename(), withIniValue(text, section, key, value));
}

}  // namespace rondalin
