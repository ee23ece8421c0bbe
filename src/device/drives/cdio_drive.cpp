// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/drives/cdio_drive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/checked_file.h"
#include "device/drives/cd_text_packs.h"
#include "device/drives/cue_sheet.h"
#include "device/drives/designation.h"
#include "disc/disc_limits.h"

namespace rondalin {

namespace {

// What libcdio cuts a READ CD into, and what every drive's transfer takes.
constexpr int kShortCommandSectors = 16;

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
        const bool audio = *kind == CdioHandle::TrackKind::Audio;
        toc.tracks.push_back({number, *start, audio, audio && handle.trackPreEmphasis(number).value_or(false)});
        previousStart = *start;
    }
    if (toc.leadOutLsn <= previousStart)
        return std::nullopt;
    return toc;
}

// Whether `sessions` hold every track of `toc` in order, each ending after its last track
// starts and before the next session's first.
bool sessionsFit(const std::vector<TocSession> &sessions, const TableOfContents &toc)
{
    const int first = toc.tracks.front().number;
    int nextTrack = first;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const TocSession &session = sessions[i];
        if (session.firstTrack != nextTrack || session.lastTrack < session.firstTrack
            || session.lastTrack > toc.tracks.back().number)
            return false;
        const std::int32_t lastStart = toc.tracks[static_cast<std::size_t>(session.lastTrack - first)].startLsn;
        const bool isLast = i + 1 == sessions.size();
        const std::int32_t limit =
            isLast ? toc.leadOutLsn : toc.tracks[static_cast<std::size_t>(session.lastTrack + 1 - first)].startLsn;
        if (session.leadOutLsn <= lastStart || session.leadOutLsn > limit || (isLast && session.leadOutLsn != limit))
            return false;
        nextTrack = session.lastTrack + 1;
    }
    return nextTrack == toc.tracks.back().number + 1;
}

// The sessions of the disc in a real drive: the lead-in's own list, or else the start of the
// last session as the driver gives it, with the gap a pressed enhanced CD has before it. None
// when the disc has one session or what the drive says does not fit its track table.
std::vector<TocSession> sessionsOf(const CdioHandle &handle, const TableOfContents &toc)
{
    if (auto listed = handle.sessions(); listed && sessionsFit(*listed, toc))
        return listed->size() > 1 ? std::move(*listed) : std::vector<TocSession>{};
    const auto lastStart = handle.lastSessionStart();
    if (!lastStart || *lastStart <= toc.tracks.front().startLsn)
        return {};
    const auto opening = std::find_if(toc.tracks.begin(), toc.tracks.end(),
                                      [&](const TocEntry &entry) { return entry.startLsn == *lastStart; });
    if (opening == toc.tracks.end() || opening == toc.tracks.begin())
        return {};
    const TocEntry &before = *(opening - 1);
    std::int32_t firstEnd = *lastStart - kSessionGapSectors;
    if (firstEnd <= before.startLsn)
        firstEnd = *lastStart;  // closer than a pressed disc: the gap is not known
    std::vector<TocSession> sessions = {{toc.tracks.front().number, before.number, firstEnd},
                                        {opening->number, toc.tracks.back().number, toc.leadOutLsn}};
    return sessionsFit(sessions, toc) ? sessions : std::vector<TocSession>{};
}

// A real drive's table of contents, with its sessions.
std::optional<TableOfContents> driveTocFrom(const CdioHandle &handle)
{
    auto toc = tocFrom(handle);
    if (toc)
        toc->sessions = sessionsOf(handle, *toc);
    return toc;
}

std::optional<DiscText> textFrom(const CdioHandle &handle, const TableOfContents &toc)
{
    // Read from the packs ourselves: libcdio decodes every block with the character set of the
    // last one, and moves the titles after an empty one up a track.
    if (const auto packs = handle.cdTextPacks())
        return discTextFromPacks(*packs, toc.tracks.front().number, toc.tracks.back().number, cdTextLanguage(QLocale()));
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

// An image's titles come from its own checked sheet; libcdio's CD-TEXT reading of a cue
// sheet is never needed for them.
std::optional<DiscText> textFrom(const CueSheet &sheet)
{
    DiscText text;
    text.title = tidyDiscText(sheet.title);
    text.performer = tidyDiscText(sheet.performer);
    for (const CueTrack &track : sheet.tracks)
        text.tracks.push_back({tidyDiscText(track.title), tidyDiscText(track.performer)});
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void swapSampleBytes(std::span<std::byte> sector)
{
    for (std::size_t i = 0; i + 1 < sector.size(); i += 2)
        std::swap(sector[i], sector[i + 1]);
}

// Whether libcdio read the image as its checked sheet describes it.
bool matchesSheet(const TableOfContents &toc, const CueSheet &sheet)
{
    if (toc.tracks.size() != sheet.tracks.size())
        return false;
    for (std::size_t i = 0; i < toc.tracks.size(); ++i) {
        if (toc.tracks[i].number != static_cast<int>(i + 1) || toc.tracks[i].startLsn != sheet.tracks[i].start
            || toc.tracks[i].isAudio != (sheet.tracks[i].mode == CueTrackMode::Audio))
            return false;
    }
    return true;
}

// What a look at `paths` without opening them finds: enough to tell that one was replaced,
// written or removed.
std::vector<std::int64_t> filesSignature(const std::vector<std::string> &paths)
{
    std::vector<std::int64_t> signature;
    for (const std::string &path : paths) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            signature.push_back(-1);
            continue;
        }
        signature.insert(signature.end(), {static_cast<std::int64_t>(info.st_dev), static_cast<std::int64_t>(info.st_ino),
                                           info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec});
    }
    return signature;
}

}  // namespace

CdioDrive::CdioDrive(std::string source, bool isImage) : m_source(std::move(source)), m_isImage(isImage) {}

std::unique_ptr<CdDrive> CdioDrive::open(const QString &designation)
{
    const auto bytes = designationBytes(designation);
    if (!bytes || bytes->empty() || bytes->find('\0') != std::string::npos)
        return nullptr;

    if (CheckedImage::isImageName(*bytes)) {
        std::unique_ptr<CdioDrive> drive(new CdioDrive(*bytes, true));
        if (!drive->openImage())
            return nullptr;
        return drive;
    }

    std::unique_ptr<CdioDrive> drive(new CdioDrive(*bytes, false));
    drive->reopenDevice();
    if (!drive->m_handle.isOpen())
        return nullptr;
    return drive;
}

PlayerReason CdioDrive::whyNotOpened(const QString &designation)
{
    PlayerReason reason = reasonAbout(ReasonKind::NoDrive, designation);
    const auto bytes = designationBytes(designation);
    if (!bytes || bytes->empty() || bytes->find('\0') != std::string::npos)
        return reason;
    const std::string &path = *bytes;
    if (CheckedImage::isImageName(path)) {
        reason.kind = ReasonKind::ImageRefused;
        // Passing every check of ours, it was libcdio that read it otherwise.
        reason.check = ImageCheck::LibraryDisagrees;
        CheckedImage::prepare(path, &reason.check);
        return reason;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return reason;
    if (!S_ISBLK(info.st_mode)) {
        reason.kind = ReasonKind::ImageRefused;
        reason.check = path.ends_with(".nrg") || path.ends_with(".NRG") ? ImageCheck::NeroImage : ImageCheck::NotAnImage;
        return reason;
    }
    // Opened as libcdio opens a drive, without waiting for a disc, to learn what it was told.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return reason;
    }
    if (errno != EACCES && errno != EPERM)
        return reason;
    return permissionReason(designation, info);
}

PlayerReason permissionReason(const QString &designation, const struct stat &node)
{
    PlayerReason reason = reasonAbout(ReasonKind::NoPermission, designation);
    // Root's group gives no one a way in: there is no group to join then.
    if (node.st_gid == 0 || (node.st_mode & S_IRGRP) == 0)
        return reason;
    struct group entry {};
    struct group *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getgrgid_r(node.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->gr_name)
        reason.group = QString::fromLocal8Bit(found->gr_name);
    return reason;
}

bool CdioDrive::openImage()
{
    m_handle = CdioHandle();
    m_image.reset();
    m_toc.reset();
    m_namedFiles = filesSignature(CheckedImage::filesNamedBy(m_source));
    // Passing every check of ours, it is libcdio that reads it otherwise.
    m_refusedBy = ImageCheck::LibraryDisagrees;
    auto image = CheckedImage::prepare(m_source, &m_refusedBy);
    if (!image)
        return false;
    if (image->sheet().readsItsOwnFiles()) {
        // Its table is the checked sheet's; its sectors are read from the files held open.
        TableOfContents toc;
        for (std::size_t i = 0; i < image->sheet().tracks.size(); ++i) {
            const CueTrack &track = image->sheet().tracks[i];
            const bool audio = track.mode == CueTrackMode::Audio;
            toc.tracks.push_back({static_cast<int>(i + 1), track.start, audio, audio && track.preEmphasis});
        }
        toc.leadOutLsn = image->sectorCount();
        std::vector<std::byte> sector(kBytesPerSector);
        if (!image->readSectors(toc.tracks.front().startLsn, 1, sector))
            return false;
        m_image = std::move(image);
        m_toc = std::move(toc);
        m_refusedBy = ImageCheck::None;
        return true;
    }
    CdioHandle handle = CdioHandle::open(image->cueSheetPath(), CdioSource::CueSheet);
    if (!handle.isOpen())
        return false;
    auto toc = tocFrom(handle);
    if (!toc || !matchesSheet(*toc, image->sheet()))
        return false;
    // The flag comes from the checked sheet, as the rest of an image's description does.
    for (std::size_t i = 0; i < toc->tracks.size(); ++i) {
        TocEntry &entry = toc->tracks[i];
        entry.preEmphasis = entry.isAudio && image->sheet().tracks[i].preEmphasis;
    }
    // libcdio opens the bin on the first read and keeps it open for the handle's life.
    std::vector<std::byte> sector(kBytesPerSector);
    if (!handle.readAudioSectors(toc->tracks.front().startLsn, 1, sector.data()))
        return false;
    if (!image->removeFolder())
        return false;
    m_image = std::move(image);
    m_handle = std::move(handle);
    m_toc = std::move(toc);
    m_refusedBy = ImageCheck::None;
    return true;
}

void CdioDrive::watchImage()
{
    if (m_image) {
        if (!m_image->binChanged())
            return;
        // Cut, grown or removed under us: as a disc taken out, with whatever the designation
        // names now put in at once.
        m_changePending = true;
        openImage();
        return;
    }
    // Gone: looked at again only once the files it names have changed.
    if (filesSignature(CheckedImage::filesNamedBy(m_source)) != m_namedFiles && openImage())
        m_changePending = true;
}

DriveStatus CdioDrive::poll()
{
    std::lock_guard lock(m_mutex);
    if (m_isImage) {
        watchImage();
        DriveStatus status;
        status.state = m_image ? DriveState::DiscPresent : DriveState::NoDisc;
        status.discChanged = std::exchange(m_changePending, false);
        // An image whose designation is gone is a disc taken out; one whose files are there
        // but fail a check says which.
        std::error_code error;
        if (!m_image && std::filesystem::exists(std::filesystem::path(m_source), error))
            status.refusedBy = m_refusedBy;
        return status;
    }

    watchDevice();
    DriveStatus status;
    if (m_trayOpen)
        status.state = DriveState::TrayOpen;
    else
        status.state = currentToc() ? DriveState::DiscPresent : DriveState::NoDisc;
    status.notReady = status.state == DriveState::NoDisc && m_notReady;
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
    if (m_isImage)
        return m_image ? textFrom(m_image->sheet()) : std::nullopt;
    watchDevice();
    if (m_trayOpen)
        return std::nullopt;
    const auto &toc = currentToc();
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
    const auto &toc = m_isImage ? m_toc : currentToc();
    if (!toc || lsn < 0 || std::int64_t{lsn} + count > toc->leadOutLsn)
        return false;
    if (m_image && m_image->sheet().readsItsOwnFiles()) {
        if (m_image->readSectors(lsn, count, sectors))
            return true;
        std::fill(sectors.begin(), sectors.end(), std::byte{0});
        return false;
    }
    const auto inCommands = m_isImage ? std::nullopt : readInLongCommands(lsn, count, false, sectors.data());
    const bool read = inCommands ? *inCommands : m_handle.readAudioSectors(lsn, count, sectors.data());
    if (!read) {
        std::fill(sectors.begin(), sectors.end(), std::byte{0});
        return false;
    }
    if (m_image && m_image->sheet().bigEndian)
        swapSampleBytes(sectors);
    return true;
}

std::optional<DriveIdentity> CdioDrive::identity()
{
    std::lock_guard lock(m_mutex);
    if (m_image)
        return std::nullopt;
    const auto named = m_handle.inquiryIdentity();
    if (!named)
        return std::nullopt;
    // The drive's own bytes: printable ASCII kept, the padding trimmed.
    const auto plain = [](const std::string &bytes) {
        std::string text;
        for (const char c : bytes)
            text += c >= 0x20 && c < 0x7f ? c : ' ';
        const auto first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    };
    DriveIdentity identity{plain(named->first), plain(named->second)};
    if (identity.model.empty())
        return std::nullopt;
    return identity;
}

AudioReadAbilities CdioDrive::audioReadAbilities()
{
    std::lock_guard lock(m_mutex);
    if (m_image)
        return {};
    // A drive that does not say is taken at its word on neither: no C2 pointers asked for,
    // and its reads matched against each other.
    const auto abilities = m_handle.audioReadAbilities();
    if (!abilities)
        return {false, false};
    return {abilities->c2Pointers, abilities->accurateStream};
}

bool CdioDrive::readAudioWithErrors(std::int32_t lsn, int count, std::span<std::byte> out, std::span<std::uint8_t> errors)
{
    std::lock_guard lock(m_mutex);
    if (m_image || count <= 0)
        return false;
    const auto sectors = static_cast<std::size_t>(count);
    if (out.size() < sectors * kBytesPerSector || errors.size() < sectors * kC2BytesPerSector)
        return false;
    const auto &toc = currentToc();
    if (!toc || lsn < 0 || std::int64_t{lsn} + count > toc->leadOutLsn)
        return false;
    constexpr std::size_t kBlock = kBytesPerSector + kC2BytesPerSector;
    // Kept between reads: a read lands in it whole, never zeroed first, and is copied apart.
    if (m_c2Blocks.size() < sectors * kBlock)
        m_c2Blocks.resize(sectors * kBlock);
    std::byte *blocks = m_c2Blocks.data();
    const auto inCommands = readInLongCommands(lsn, count, true, blocks);
    if (!(inCommands ? *inCommands : m_handle.readAudioSectorsWithC2(lsn, count, blocks)))
        return false;
    for (std::size_t i = 0; i < sectors; ++i) {
        const std::byte *block = blocks + i * kBlock;
        std::memcpy(out.data() + i * kBytesPerSector, block, kBytesPerSector);
        std::memcpy(errors.data() + i * kC2BytesPerSector, block + kBytesPerSector, kC2BytesPerSector);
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
    return ejected;
}

bool CdioDrive::closeTray()
{
    std::lock_guard lock(m_mutex);
    if (m_isImage || !isBlockDevice(m_source))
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
    // With a disc read and the tray shut, nothing can change that the kernel's record of
    // media changes does not show (a tray that opens takes the disc with it), so that one
    // question is the whole look; a drive that gives no such record is looked at in full.
    std::optional<CdioHandle::MediaChange> change;
    if (m_toc && !m_trayOpen) {
        change = m_handle.mediaChanged();
        if (*change == CdioHandle::MediaChange::Unchanged)
            return;
    }
    const CdioHandle::Tray tray = m_handle.trayStatus();
    if (tray == CdioHandle::Tray::Open) {
        if (!m_trayOpen) {
            m_trayOpen = true;
            m_toc.reset();
        }
        return;
    }
    if (m_trayOpen) {
        // Whatever is in the tray now was put there while it was open.
        m_trayOpen = false;
        reopenDevice();
    }
    if (!change)
        change = m_handle.mediaChanged();
    if (*change == CdioHandle::MediaChange::Changed) {
        m_changePending = true;
        reopenDevice();
    } else if (*change == CdioHandle::MediaChange::Unknown && tray == CdioHandle::Tray::Unknown) {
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
    // Only a drive is opened, a FIFO or another kind of node could block or never end; and
    // the node is looked at every time, as the name may have been given to something else.
    if (isBlockDevice(m_source))
        m_handle = CdioHandle::open(m_source, CdioSource::Device);
    // The drive keeps its note of a change across handles: the change that made us open it
    // afresh, or one from before the first open. The new handle's next look reports only
    // changes after this one.
    m_handle.mediaChanged();
    m_toc.reset();
}

std::optional<bool> CdioDrive::readInLongCommands(std::int32_t lsn, int count, bool withC2, std::byte *out)
{
    // Asked once for the drive: the limit is the kernel's for its node, whatever disc is in.
    if (!m_commandBytes)
        m_commandBytes = CdioHandle::largestTransfer(m_source).value_or(0);
    const std::size_t block = withC2 ? kBytesPerSector + kC2BytesPerSector : kBytesPerSector;
    int most = static_cast<int>(std::min<std::size_t>(*m_commandBytes / block, std::numeric_limits<int>::max()));
    if (m_refusedLongCommands)
        most = std::min(most, kShortCommandSectors);
    if (most < 1)
        return std::nullopt;
    for (int done = 0; done < count;) {
        const int n = std::min(most, count - done);
        switch (m_handle.readAudioCommand(lsn + done, n, withC2, out + static_cast<std::size_t>(done) * block)) {
        case CdioHandle::CommandRead::Done:
            done += n;
            break;
        case CdioHandle::CommandRead::Failed:
            return false;
        case CdioHandle::CommandRead::Refused:
            // A drive that will not take a command this long takes libcdio's of 16 sectors;
            // one that refuses those too is left to libcdio's own reads.
            if (n <= kShortCommandSectors)
                return std::nullopt;
            m_refusedLongCommands = true;
            most = kShortCommandSectors;
            break;
        }
    }
    return true;
}

const std::optional<TableOfContents> &CdioDrive::currentToc()
{
    // A drive without a readable disc is asked again next time: one may have been put in.
    // One that is not ready yet counts as empty until it is, rather than holding the caller
    // for its spin-up.
    m_notReady = false;
    if (m_toc || m_image) {
        if (!m_toc)
            m_toc = tocFrom(m_handle);
        return m_toc;
    }
    const CdioHandle::Readiness readiness = m_handle.readiness();
    m_notReady = readiness == CdioHandle::Readiness::BecomingReady;
    if (readiness == CdioHandle::Readiness::Ready)
        m_toc = driveTocFrom(m_handle);
    return m_toc;
}

}  // namespace rondalin
