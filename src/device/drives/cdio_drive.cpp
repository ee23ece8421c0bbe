#include "device/drives/cdio_drive.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include <QFile>

#include "device/drives/cue_sheet.h"
#include "disc/disc_limits.h"

namespace rondalin {

namespace {


bool endsWith(const std::string &text, std::string_view suffix)
{
    return std::string_view(text).ends_with(suffix);
}

bool endsWithEither(const std::string &text, std::string_view lower, std::string_view upper)
{
    return endsWith(text, lower) || endsWith(text, upper);
}

// libcdio pairs a cue sheet and its bin by swapping "cue" and "bin" at the end of the name,
// keeping the case, and reads the samples from that bin whatever the sheet's FILE line says.
std::string swapLastThree(std::string path, std::string_view replacement)
{
    path.replace(path.size() - 3, 3, replacement);
    return path;
}

std::string cueSheetOfBin(const std::string &bin)
{
    return swapLastThree(bin, endsWith(bin, ".BIN") ? "CUE" : "cue");
}

std::string binOfCueSheet(const std::string &cue)
{
    return swapLastThree(cue, endsWith(cue, ".CUE") ? "BIN" : "bin");
}

CdioSource sourceKind(const std::string &source)
{
    if (endsWithEither(source, ".cue", ".CUE") || endsWithEither(source, ".bin", ".BIN"))
        return CdioSource::CueSheet;
    if (endsWithEither(source, ".toc", ".TOC"))
        return CdioSource::CdrdaoToc;
    if (endsWithEither(source, ".nrg", ".NRG"))
        return CdioSource::NeroImage;
    return CdioSource::Any;
}

// Every FILE line must name the bin libcdio is going to read; otherwise the samples played
// would not be the ones the sheet describes, or would not be there at all.
bool namesOnlyTheBin(const CueSheet &sheet, const std::filesystem::path &bin)
{
    for (const auto &file : sheet.files) {
        std::error_code error;
        if (!std::filesystem::equivalent(file, bin, error) || error)
            return false;
    }
    return true;
}

// The table of contents as the handle reports it, if it describes a disc that can be played
// from: numbers within 1..99, starts increasing, the lead-out after the last start.
std::optional<TableOfContents> tocFrom(const CdioHandle &handle)
{
    const auto first = handle.firstTrackNumber();
    const auto count = handle.trackCount();
    const auto leadOut = handle.leadOut();
    if (!first || !count || !leadOut || *first < 1 || *count < 1
        || *first + *count - 1 > kMaxTracks)
        return std::nullopt;

    TableOfContents toc;
    toc.leadOutLsn = *leadOut;
    std::int32_t previousStart = -1;
    for (int number = *first; number < *first + *count; ++number) {
        const auto start = handle.trackStart(number);
        const auto kind = handle.trackKind(number);
        if (!start || !kind || *start <= previousStart)
            return std::nullopt;
        toc.tracks.push_back({number, *start, *kind == CdioHandle::TrackKind::Audio});
        previousStart = *start;
    }
    if (toc.leadOutLsn <= previousStart)
        return std::nullopt;
    return toc;
}

std::optional<DiscText> textFrom(const CdioHandle &handle, const TableOfContents &toc)
{
    const auto field = [&handle](CdioHandle::TextField which, int number) {
        const auto raw = handle.cdText(which, number);
        return raw ? tidyDiscText(*raw) : QString();
    };
    DiscText text;
    text.title = field(CdioHandle::TextField::Title, 0);
    text.performer = field(CdioHandle::TextField::Performer, 0);
    for (const TocEntry &entry : toc.tracks) {
        text.tracks.push_back(
            {field(CdioHandle::TextField::Title, entry.number), field(CdioHandle::TextField::Performer, entry.number)});
    }
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void swapSampleBytes(std::span<std::byte> sector)
{
    for (std::size_t i = 0; i + 1 < sector.size(); i += 2)
        std::swap(sector[i], sector[i + 1]);
}

}  // namespace

CdioDrive::CdioDrive(std::string source, CdioHandle handle, std::vector<bool> bigEndianTracks)
    : m_source(std::move(source)),
      m_handle(std::move(handle)),
      m_isImage(m_handle.isImage()),
      m_bigEndianTracks(std::move(bigEndianTracks))
{
}

std::unique_ptr<CdDrive> CdioDrive::open(const QString &designation)
{
    const QByteArray encoded = QFile::encodeName(designation);
    if (encoded.isEmpty() || encoded.contains('\0'))
        return nullptr;
    std::string source(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    const CdioSource kind = sourceKind(source);

    // A bin is opened through its cue sheet, so the byte order declared there applies to it.
    std::optional<CueSheet> sheet;
    if (kind == CdioSource::CueSheet) {
        if (endsWithEither(source, ".bin", ".BIN"))
            source = cueSheetOfBin(source);
        sheet = CueSheet::read(source);
        if (!sheet || !namesOnlyTheBin(*sheet, binOfCueSheet(source)))
            return nullptr;
    }

    CdioHandle handle = CdioHandle::open(source, kind);
    if (!handle.isOpen())
        return nullptr;
    std::unique_ptr<CdioDrive> drive(new CdioDrive(std::move(source), std::move(handle),
                                                   sheet ? sheet->bigEndianTracks : std::vector<bool>()));
    if (drive->m_isImage) {
        drive->m_toc = tocFrom(drive->m_handle);
        drive->m_tocKnown = true;
        if (!drive->m_toc)
            return nullptr;
        if (sheet && sheet->bigEndianTracks.size() != drive->m_toc->tracks.size())
            return nullptr;
    } else {
        // The first poll reports changes made after opening, not whatever the drive noted before.
        drive->m_handle.mediaChanged();
    }
    return drive;
}

DriveStatus CdioDrive::poll()
{
    std::lock_guard lock(m_mutex);
    if (m_isImage)
        return {DriveState::DiscPresent, false};

    watchDevice();
    DriveStatus status;
    if (m_trayOpen)
        status.state = DriveState::TrayOpen;
    else
        status.state = currentToc() ? DriveState::DiscPresent : DriveState::NoDisc;
    status.discChanged = std::exchange(m_changePending, false);
    return status;
}

std::optional<TableOfContents> CdioDrive::readToc()
{
    std::lock_guard lock(m_mutex);
    if (m_isImage)
        return m_toc;
    watchDevice();
    if (m_trayOpen)
        return std::nullopt;
    return currentToc();
}

std::optional<DiscText> CdioDrive::readText()
{
    std::lock_guard lock(m_mutex);
    if (!m_isImage) {
        watchDevice();
        if (m_trayOpen)
            return std::nullopt;
    }
    const auto &toc = m_isImage ? m_toc : currentToc();
    if (!toc)
        return std::nullopt;
    return textFrom(m_handle, *toc);
}

bool CdioDrive::readAudio(std::int32_t lsn, int count, std::span<std::byte> out)
{
    std::lock_guard lock(m_mutex);
    if (count <= 0)
        return false;
    const std::size_t bytes = static_cast<std::size_t>(count) * kBytesPerSector;
    if (out.size() < bytes)
        return false;
    const std::span<std::byte> sectors = out.first(bytes);
    std::fill(sectors.begin(), sectors.end(), std::byte{0});

    // libcdio clips a request that runs past the end of the disc and reports success for the
    // part it read, so the range is checked here against the lead-out.
    const auto &toc = currentToc();
    if (!toc || lsn < 0 || std::int64_t{lsn} + count > toc->leadOutLsn)
        return false;
    if (!m_handle.readAudioSectors(lsn, count, sectors.data())) {
        std::fill(sectors.begin(), sectors.end(), std::byte{0});
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (isBigEndian(lsn + i))
            swapSampleBytes(sectors.subspan(static_cast<std::size_t>(i) * kBytesPerSector, kBytesPerSector));
    }
    return true;
}

bool CdioDrive::eject()
{
    std::lock_guard lock(m_mutex);
    if (m_isImage)
        return false;
    if (!m_handle.isOpen())
        reopenDevice();
    // libcdio's eject closes an open tray instead, so an open tray is left as it is.
    if (m_handle.trayStatus() == CdioHandle::Tray::Open)
        return true;
    const bool ejected = m_handle.eject();
    // A refused eject (a locked tray) leaves libcdio's handle as it was: the disc stays in and
    // goes on playing from the table already read.
    if (!ejected && m_handle.isOpen())
        return false;
    // Otherwise the handle is spent (libcdio frees it once the tray has opened, or when the
    // driver cannot eject at all), so the next call opens the drive afresh.
    m_handle = CdioHandle();
    m_toc.reset();
    m_tocKnown = false;
    return ejected;
}

bool CdioDrive::closeTray()
{
    std::lock_guard lock(m_mutex);
    if (m_isImage)
        return false;
    const bool closed = CdioHandle::closeTray(m_source);
    if (closed) {
        m_trayOpen = false;
        reopenDevice();
    }
    return closed;
}

void CdioDrive::setReadSpeed(int speed)
{
    std::lock_guard lock(m_mutex);
    if (!m_isImage && speed >= 0)
        m_handle.setSpeed(speed);
}

void CdioDrive::watchDevice()
{
    if (!m_handle.isOpen())
        reopenDevice();
    if (!m_handle.isOpen()) {
        m_trayOpen = false;
        return;
    }
    const CdioHandle::Tray tray = m_handle.trayStatus();
    if (tray == CdioHandle::Tray::Open) {
        if (!m_trayOpen) {
            m_trayOpen = true;
            m_toc.reset();
            m_tocKnown = false;
        }
        return;
    }
    if (m_trayOpen) {
        // Whatever is in the tray now was put there while it was open.
        m_trayOpen = false;
        reopenDevice();
    }
    const CdioHandle::MediaChange change = m_handle.mediaChanged();
    if (change == CdioHandle::MediaChange::Changed) {
        m_changePending = true;
        reopenDevice();
    } else if (change == CdioHandle::MediaChange::Unknown && tray == CdioHandle::Tray::Unknown) {
        // The drive answers neither question: it is gone (a USB drive pulled out), and the
        // table of contents kept for it no longer describes anything. Opening it afresh fails
        // until it is back, and then reads whatever disc it holds.
        m_changePending = true;
        reopenDevice();
    }
}

void CdioDrive::reopenDevice()
{
    m_handle = CdioHandle();
    m_handle = CdioHandle::open(m_source, CdioSource::Device);
    m_toc.reset();
    m_tocKnown = false;
}

const std::optional<TableOfContents> &CdioDrive::currentToc()
{
    if (!m_tocKnown) {
        m_toc = tocFrom(m_handle);
        m_tocKnown = m_toc.has_value();
    }
    return m_toc;
}

bool CdioDrive::isBigEndian(std::int32_t lsn) const
{
    if (!m_toc || m_bigEndianTracks.empty())
        return false;
    const auto &tracks = m_toc->tracks;
    const auto startsAfter = [](std::int32_t value, const TocEntry &track) { return value < track.startLsn; };
    const auto after = std::upper_bound(tracks.begin(), tracks.end(), lsn, startsAfter);
    // Sectors before the first track belong to the file that holds it.
    const auto index = static_cast<std::size_t>(after == tracks.begin() ? 0 : after - tracks.begin() - 1);
    return index < m_bigEndianTracks.size() && m_bigEndianTracks[index];
}

}  // namespace rondalin
