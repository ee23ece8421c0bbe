// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/drives/checked_image.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "device/drives/cd_drive.h"
#include "device/drives/toc_sheet.h"
#include "device/drives/wave_file.h"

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

CheckedImage::CheckedImage(CueSheet sheet, std::vector<ImageFile> files) : m_sheet(std::move(sheet)), m_files(std::move(files))
{
}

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
    return std::any_of(m_files.begin(), m_files.end(), [](const ImageFile &entry) {
        struct stat info {};
        return ::fstat(entry.file.descriptor(), &info) != 0 || info.st_nlink == 0 || info.st_size != entry.file.size();
    });
}

std::int32_t CheckedImage::sectorCount() const
{
    return m_files.empty() ? 0 : m_files.back().firstSector + m_files.back().sectors;
}

bool CheckedImage::readSectors(std::int32_t lsn, int count, std::span<std::byte> out) const
{
    if (lsn < 0 || count <= 0 || std::int64_t{lsn} + count > sectorCount()
        || out.size() < static_cast<std::size_t>(count) * kBytesPerSector)
        return false;
    for (int i = 0; i < count; ++i) {
        const std::int32_t sector = lsn + i;
        const auto holder = std::find_if(m_files.begin(), m_files.end(), [sector](const ImageFile &entry) {
            return sector >= entry.firstSector && sector < entry.firstSector + entry.sectors;
        });
        if (holder == m_files.end())
            return false;
        const std::span<std::byte> into = out.subspan(static_cast<std::size_t>(i) * kBytesPerSector, kBytesPerSector);
        const std::int64_t from = std::int64_t{sector - holder->firstSector} * kBytesPerSector;
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(kBytesPerSector, holder->bytes - from));
        if (::pread(holder->file.descriptor(), into.data(), wanted, static_cast<off_t>(holder->offset + from))
            != static_cast<ssize_t>(wanted))
            return false;
        std::fill(into.begin() + static_cast<std::ptrdiff_t>(wanted), into.end(), std::byte{0});
        if (holder->kind == CueFileKind::Motorola) {
            for (std::size_t b = 0; b + 1 < into.size(); b += 2)
                std::swap(into[b], into[b + 1]);
        }
    }
    return true;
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
    // The files are the ones the sheet's FILE lines name, whatever they are called.
    std::vector<std::string> files = {designation};
    const auto sheetFile = CheckedFile::open(designation, kMaxSheetBytes);
    const auto text = sheetFile ? sheetFile->readAll() : std::nullopt;
    if (text) {
        if (const auto sheet = CueSheet::parse(*text, std::filesystem::path(designation).parent_path())) {
            for (const CueFile &file : sheet->files)
                files.push_back(file.path.string());
        }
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

    if (sheet->readsItsOwnFiles())
        return prepareFiles(std::move(*sheet), sheetPath == designation ? std::string() : designation, refused);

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

    std::vector<ImageFile> files;
    const std::int64_t binBytes = bin->size();
    files.push_back({std::move(*bin), sheet->bigEndian ? CueFileKind::Motorola : CueFileKind::Binary, 0, binBytes, 0,
                     static_cast<std::int32_t>(binBytes / kBytesPerSector)});
    CheckedImage image(std::move(*sheet), std::move(files));
    image.m_folder = PrivateFolder::create();
    if (!image.m_folder)
        return refuse(ImageCheck::NoPrivateFolder);
    // Both reach the checked bin through the descriptor held here: libcdio reads the bin named
    // like the sheet, newer releases the one its FILE line names.
    const std::string binLink = "/proc/self/fd/" + std::to_string(image.m_files.front().file.descriptor());
    if (!image.m_folder->makeLink("image.bin", binLink)
        || !image.m_folder->writeFile("image.cue", image.m_sheet.canonicalText(binLink)))
        return refuse(ImageCheck::NoPrivateFolder);
    image.m_cuePath = image.m_folder->pathOf("image.cue");
    return image;
}

std::optional<CheckedImage> CheckedImage::prepareFiles(CueSheet sheet, const std::string &designatedBin, ImageCheck *refused)
{
    const auto refuse = [refused](ImageCheck check) -> std::optional<CheckedImage> {
        if (refused)
            *refused = check;
        return std::nullopt;
    };
    std::vector<ImageFile> files;
    std::vector<std::int32_t> lengths;
    std::int64_t total = 0;
    bool designatedNamed = designatedBin.empty();
    for (const CueFile &named : sheet.files) {
        auto file = CheckedFile::open(named.path, kMaxBinBytes);
        if (!file)
            return refuse(ImageCheck::BinUnreadable);
        designatedNamed = designatedNamed || file->isSameFileAs(designatedBin);
        ImageFile entry{std::move(*file), named.kind, 0, 0, 0, 0};
        if (named.kind == CueFileKind::Wave) {
            const auto data = cdAudioWaveData(entry.file.descriptor(), entry.file.size());
            if (!data)
                return refuse(ImageCheck::WaveNotCdAudio);
            entry.offset = data->offset;
            entry.bytes = data->bytes;
        } else {
            entry.bytes = entry.file.size() - entry.file.size() % kBytesPerSector;
        }
        // A track ripped to a file need not end on a sector: its last one ends in silence.
        const std::int64_t sectors = (entry.bytes + kBytesPerSector - 1) / kBytesPerSector;
        if (total + sectors > kMaxDiscSectors)
            return refuse(ImageCheck::BinUnreadable);
        entry.firstSector = static_cast<std::int32_t>(total);
        entry.sectors = static_cast<std::int32_t>(sectors);
        total += sectors;
        lengths.push_back(entry.sectors);
        files.push_back(std::move(entry));
    }
    if (!designatedNamed)
        return refuse(ImageCheck::BinNotNamed);
    if (!sheet.placeFiles(lengths))
        return refuse(ImageCheck::BinTooShort);
    return CheckedImage(std::move(sheet), std::move(files));
}

}  // namespace rondalin
