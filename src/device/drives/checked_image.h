#pragma once

#include <memory>
#include <optional>
#include <string>

#include "device/drives/checked_file.h"
#include "device/drives/cue_sheet.h"

class QTemporaryDir;

namespace rondalin {

constexpr std::int64_t kMaxSheetBytes = 256 * 1024;  // real sheets are a few kilobytes

// A disc image that passed our checks, laid out for libcdio in a private folder of its own:
// a cue sheet written from the checked description, and a link to the bin that was checked,
// through the descriptor held open here (so the bin read is the file that was measured, even
// if its name is given to another file meanwhile).
class CheckedImage {
public:
    ~CheckedImage();
    CheckedImage(CheckedImage &&) noexcept;
    CheckedImage &operator=(CheckedImage &&) noexcept;

    // Whether the designation names a disc image (by its ending) rather than a device.
    static bool isImageName(const std::string &designation);

    // Null unless `designation` is a cue sheet, the bin beside one, or a cdrdao toc file,
    // each a regular file of a sane size, whose description passes the checks and whose bin
    // is a regular file that holds the start of every track.
    static std::optional<CheckedImage> prepare(const std::string &designation);

    // The cue sheet to give libcdio.
    const std::string &cueSheetPath() const { return m_cuePath; }

    // Removes the private folder, once libcdio has parsed the sheet and holds the bin open, so
    // that a player that is killed or crashes later leaves nothing behind.
    void removeFolder();
    const CueSheet &sheet() const { return m_sheet; }

private:
    CheckedImage(CueSheet sheet, CheckedFile bin);

    CueSheet m_sheet;
    CheckedFile m_bin;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::string m_cuePath;
};

}  // namespace rondalin
