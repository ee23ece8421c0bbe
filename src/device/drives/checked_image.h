// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "disc/reason.h"
#include "files/checked_file.h"
#include "device/drives/cue_sheet.h"
#include "files/private_folder.h"

namespace rondalin {

constexpr std::int64_t kMaxSheetBytes = 256 * 1024;  // real sheets are a few kilobytes

// A disc image that passed our checks, laid out for libcdio in a private folder of its own:
// a cue sheet written from the checked description, and a link to the bin that was checked,
// through the descriptor held open here (so the bin read is the file that was measured, even
// if its name is given to another file meanwhile). libcdio is given both through the folder's
// descriptor, never by a name in a folder anyone else could change.
class CheckedImage {
public:
    ~CheckedImage();
    CheckedImage(CheckedImage &&) noexcept;
    CheckedImage &operator=(CheckedImage &&) noexcept;

    // Whether the designation names a disc image (by its ending) rather than a device.
    static bool isImageName(const std::string &designation);

    // Null unless `designation` is a cue sheet, the bin beside one, or a cdrdao toc file,
    // each a regular file of a sane size, whose description passes the checks and whose bin
    // is a regular file that holds the start of every track. `refused`, when given, is set to
    // the check that turned it away.
    static std::optional<CheckedImage> prepare(const std::string &designation, ImageCheck *refused = nullptr);

    // The sheet and the bin beside it that `designation` names (a toc file only itself).
    static std::vector<std::string> filesNamedBy(const std::string &designation);

    // The cue sheet to give libcdio.
    const std::string &cueSheetPath() const { return m_cuePath; }

    // Removes the private folder, once libcdio has parsed the sheet and holds the bin open, so
    // that a player that is killed or crashes later leaves nothing behind. False when the
    // folder no longer held just what was written there: libcdio may have read something else.
    bool removeFolder();
    const CueSheet &sheet() const { return m_sheet; }

    // Whether the bin was cut, grown or removed since it was checked; a look at its size and
    // links, nothing read.
    bool binChanged() const;

private:
    CheckedImage(CueSheet sheet, CheckedFile bin);

    CueSheet m_sheet;
    CheckedFile m_bin;
    std::optional<PrivateFolder> m_folder;
    std::string m_cuePath;
};

}  // namespace rondalin
