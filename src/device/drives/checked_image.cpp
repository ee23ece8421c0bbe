#include "device/drives/checked_image.h"

#include <fstream>
#include <string_view>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "device/drives/cd_drive.h"
#include "device/drives/toc_sheet.h"

namespace rondalin {

namespace {

constexpr std::int64_t kMaxBinBytes = std::int64_t{kMaxDiscSectors} * kBytesPerSector;

bool endsWithEither(std::string_view text, std::string_view lower, std::string_view upper)
{
    return text.ends_with(lower) || text.ends_with(upper);
}

// libcdio pairs a cue sheet and its bin by swapping "cue" and "bin" at the end of the name,
// keeping the case; the sheet's FILE line must name that same bin.
std::string swapLastThree(std::string path, std::string_view replacement)
{
    path.replace(path.size() - 3, 3, replacement);
    return path;
}

std::string cueSheetOfBin(const std::string &bin)
{
    return swapLastThree(bin, bin.ends_with(".BIN") ? "CUE" : "cue");
}

std::string binOfCueSheet(const std::string &cue)
{
    return swapLastThree(cue, cue.ends_with(".CUE") ? "BIN" : "bin");
}

// Where the folders for libcdio go: the session's runtime folder, private to the user and
// kept in memory on a desktop (a folder there costs a fifth of a millisecond, against several
// on a busy disk), else the temporary folder.
QString privateFolderBase()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime;
    return QDir::tempPath();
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

void CheckedImage::removeFolder()
{
    m_folder.reset();
}

bool CheckedImage::isImageName(const std::string &designation)
{
    return isCueOrBin(designation) || isToc(designation);
}

std::optional<CheckedImage> CheckedImage::prepare(const std::string &designation)
{
    if (!isImageName(designation))
        return std::nullopt;
    const bool toc = isToc(designation);
    const std::string sheetPath =
        endsWithEither(designation, ".bin", ".BIN") ? cueSheetOfBin(designation) : designation;

    const auto sheetFile = CheckedFile::open(sheetPath, kMaxSheetBytes);
    const auto text = sheetFile ? sheetFile->readAll() : std::nullopt;
    if (!text)
        return std::nullopt;
    const std::filesystem::path folder = std::filesystem::path(sheetPath).parent_path();
    auto sheet = toc ? cueSheetFromToc(*text, folder) : CueSheet::parse(*text, folder);
    if (!sheet)
        return std::nullopt;

    const std::filesystem::path binPath = toc ? sheet->file : std::filesystem::path(binOfCueSheet(sheetPath));
    auto bin = CheckedFile::open(binPath, kMaxBinBytes);
    // A cue sheet's bin is found by the sheet's name, so its FILE line must name that same
    // file; a toc file's bin was opened by the very name its track lines give.
    if (!bin || (!toc && !bin->isSameFileAs(sheet->file)) || !sheet->fitsBin(bin->size()))
        return std::nullopt;

    CheckedImage image(std::move(*sheet), std::move(*bin));
    image.m_folder = std::make_unique<QTemporaryDir>(privateFolderBase() + QStringLiteral("/rondalin-XXXXXX"));
    if (!image.m_folder->isValid())
        return std::nullopt;
    const std::string folderPath = QFile::encodeName(image.m_folder->path()).toStdString();
    // The folder's name goes into the sheet between quotes, on one line.
    if (folderPath.find_first_of("\"\n\r") != std::string::npos)
        return std::nullopt;

    const std::filesystem::path linkPath = std::filesystem::path(folderPath) / "image.bin";
    std::error_code error;
    std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(image.m_bin.descriptor()), linkPath, error);
    if (error)
        return std::nullopt;

    image.m_cuePath = (std::filesystem::path(folderPath) / "image.cue").string();
    std::ofstream cue(image.m_cuePath, std::ios::binary | std::ios::trunc);
    cue << image.m_sheet.canonicalText(linkPath);
    cue.close();
    if (!cue)
        return std::nullopt;
    return image;
}

}  // namespace rondalin
