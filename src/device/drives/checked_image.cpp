// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/drives/checked_image.h"

#include <string_view>
#include <utility>

#include <sys/stat.h>

#include "device/drives/cd_drive.h"
#include "device/drives/toc_sheet.h"

namespace rondalin {

namespace {

constexpr std::int64_t kMaxBinBytes = std::int64_t{kMaxDiscSectors} * kBytesPerSector;

bool endsWithEither(std::string_view text, std::string_view lower, std::string_view upper)
{
    return text.ends_with(lower) || text.ends_with(upper);
}

// A bin given as the designation is found with the cue sheet of the same name beside it.
std::string swapLastThree(std::string path, std::string_view replacement)
{
    path.replace(path.size() - 3, 3, replacement);
    return path;
}

std::string cueSheetOfBin(const std::string &bin)
{
    return swapLastThree(bin, bin.ends_with(".BIN") ? "CUE" : "cue");
}

bool isToc(std::string_view name)
{
    return endsWithEither(name, ".toc", ".TOC");
}

bool isCueOrBin(std::string_view name)
{
    return endsWithEither(name, ".cue", ".CUE") || endsWithEither(name, ".bin", ".BIN");
}

}  // namespace

CheckedImage::CheckedImage(CueSheet sheet, CheckedFile bin) : m_sheet(std::move(sheet)), m_bin(std::move(bin)) {}

CheckedImage::~CheckedImage() = default;
CheckedImage::CheckedImage(CheckedImage &&) noexcept = default;
CheckedImage &CheckedImage::operator=(CheckedImage &&) noexcept = default;

bool CheckedImage::removeFolder()
{
    const bool intact = m_folder && m_folder->holdsWhatWasMade();
    m_folder.reset();
    return intact;
}

bool CheckedImage::binChanged() const
{
    struct stat info {};
    return ::fstat(m_bin.descriptor(), &info) != 0 || info.st_nlink == 0 || info.st_size != m_bin.size();
}

bool CheckedImage::isImageName(const std::string &designation)
{
    return isCueOrBin(designation) || isToc(designation);
}

std::vector<std::string> CheckedImage::filesNamedBy(const std::string &designation)
{
    if (isToc(designation))
        return {designation};
    if (endsWithEither(designation, ".bin", ".BIN"))
        return {cueSheetOfBin(designation), designation};
    if (!isCueOrBin(designation))
        return {};
    // The bin is the one the sheet's FILE line names, whatever it is called.
    std::vector<std::string> files = {designation};
    const auto sheetFile = CheckedFile::open(designation, kMaxSheetBytes);
    const auto text = sheetFile ? sheetFile->readAll() : std::nullopt;
    if (text) {
        if (const auto sheet = CueSheet::parse(*text, std::filesystem::path(designation).parent_path()))
            files.push_back(sheet->file.string());
    }
    return files;
}

std::optional<CheckedImage> CheckedImage::prepare(const std::string &designation, ImageCheck *refused)
{
    const auto refuse = [refused](ImageCheck check) -> std::optional<CheckedImage> {
        if (refused)
            *refused = check;
        return std::nullopt;
    };
    if (!isImageName(designation))
        return refuse(ImageCheck::NotAnImage);
    const bool toc = isToc(designation);
    const std::string sheetPath =
        endsWithEither(designation, ".bin", ".BIN") ? cueSheetOfBin(designation) : designation;

    const auto sheetFile = CheckedFile::open(sheetPath, kMaxSheetBytes);
    const auto text = sheetFile ? sheetFile->readAll() : std::nullopt;
    if (!text)
        return refuse(ImageCheck::SheetUnreadable);
    const std::filesystem::path folder = std::filesystem::path(sheetPath).parent_path();
    auto sheet = toc ? cueSheetFromToc(*text, folder) : CueSheet::parse(*text, folder);
    if (!sheet)
        return refuse(ImageCheck::SheetMalformed);

    // The bin is the file the sheet names, relative to the sheet's folder, whatever it is
    // called; a link there is followed, as a music library may hold one. A bin given as the
    // designation must be the one its sheet names.
    auto bin = CheckedFile::open(sheet->file, kMaxBinBytes);
    if (!bin)
        return refuse(ImageCheck::BinUnreadable);
    if (sheetPath != designation && !bin->isSameFileAs(designation))
        return refuse(ImageCheck::BinNotNamed);
    if (!sheet->fitsBin(bin->size()))
        return refuse(ImageCheck::BinTooShort);

    CheckedImage image(std::move(*sheet), std::move(*bin));
    image.m_folder = PrivateFolder::create();
    if (!image.m_folder)
        return refuse(ImageCheck::NoPrivateFolder);
    // Both reach the checked bin through the descriptor held here: libcdio reads the bin named
    // like the sheet, newer releases the one its FILE line names.
    const std::string binLink = "/proc/self/fd/" + std::to_string(image.m_bin.descriptor());
    if (!image.m_folder->makeLink("image.bin", binLink)
        || !image.m_folder->writeFile("image.cue", image.m_sheet.canonicalText(binLink)))
        return refuse(ImageCheck::NoPrivateFolder);
    image.m_cuePath = image.m_folder->pathOf("image.cue");
    return image;
}

}  // namespace rondalin
