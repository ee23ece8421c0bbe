// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/drives/cdio_handle.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>
#include <cdio/memory.h>
#include <cdio/mmc.h>
#include <cdio/mmc_ll_cmds.h>
#include <cdio/mmc_util.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "disc/disc_limits.h"

namespace rondalin {

namespace {

std::atomic<std::uint64_t> assertions{0};

std::mutex &libraryLock()
{
    static std::mutex lock;
    return lock;
}

// libcdio's own handler prints warnings about every odd cue sheet to stdout, ends the
// process on an error message and aborts on an assertion. Ours stays quiet unless
// RONDALIN_CDIO_LOG is set and never ends the program: what a disc or an image says must not
// take the player down. Images reach libcdio only after our own checks, so an assertion
// there is a gap in them; it is always reported.
void logHandler(cdio_log_level_t level, const char message[])
{
    static const bool verbose = [] {
        const char *value = std::getenv("RONDALIN_CDIO_LOG");
        return value != nullptr && *value != '\0';
    }();
    if (level == CDIO_LOG_ASSERT) {
        assertions.fetch_add(1);
        std::fprintf(stderr, "libcdio assertion: %s\n", message);
    }
    else if (verbose && level >= CDIO_LOG_WARN)
        std::fprintf(stderr, "libcdio: %s\n", message);
}

// Called with the library lock held.
void installLogHandler()
{
    static bool installed = false;
    if (!installed) {
        cdio_log_set_handler(logHandler);
        installed = true;
    }
}

driver_id_t driverFor(CdioSource kind)
{
    switch (kind) {
    case CdioSource::Device:
        return DRIVER_DEVICE;
    case CdioSource::CueSheet:
        break;
    }
    return DRIVER_BINCUE;
}

}  // namespace

CdioHandle::~CdioHandle()
{
    if (m_cdio) {
        std::lock_guard guard(libraryLock());
        cdio_destroy(m_cdio);
    }
}

CdioHandle::CdioHandle(CdioHandle &&other) noexcept : m_cdio(std::exchange(other.m_cdio, nullptr)) {}

CdioHandle &CdioHandle::operator=(CdioHandle &&other) noexcept
{
    if (this != &other) {
        CdioHandle old(std::move(*this));
        m_cdio = std::exchange(other.m_cdio, nullptr);
    }
    return *this;
}

CdioHandle CdioHandle::open(const std::string &source, CdioSource kind)
{
    if (source.empty())
        return {};  // libcdio would pick a default device instead
    std::lock_guard guard(libraryLock());
    installLogHandler();
    return CdioHandle(cdio_open(source.c_str(), driverFor(kind)));
}

std::uint64_t CdioHandle::libraryAssertions()
{
    return assertions.load();
}

std::vector<std::string> CdioHandle::systemDrives()
{
    std::vector<std::string> drives;
    std::lock_guard guard(libraryLock());
    installLogHandler();
    char **list = cdio_get_devices(DRIVER_DEVICE);
    if (!list)
        return drives;
    for (char **entry = list; *entry; ++entry)
        drives.emplace_back(*entry);
    cdio_free_device_list(list);
    return drives;
}

bool CdioHandle::closeTray(const std::string &device)
{
    if (device.empty())
        return false;
    std::lock_guard guard(libraryLock());
    installLogHandler();
    driver_id_t driver = DRIVER_DEVICE;
    return cdio_close_tray(device.c_str(), &driver) == DRIVER_OP_SUCCESS;
}

CdioHandle::Tray CdioHandle::trayStatus() const
{
    if (!m_cdio)
        return Tray::Unknown;
    std::lock_guard guard(libraryLock());
    switch (mmc_get_tray_status(m_cdio)) {
    case 1:
        return Tray::Open;
    case 0:
        return Tray::Closed;
    default:
        return Tray::Unknown;
    }
}

CdioHandle::Readiness CdioHandle::readiness() const
{
    if (!m_cdio)
        return Readiness::NoMedium;
    std::lock_guard guard(libraryLock());
    // A drive answers the first question after a disc change with the news of the change
    // instead, so it is asked twice. A driver that cannot ask counts the drive as ready.
    driver_return_code_t answer = DRIVER_OP_ERROR;
    for (int attempt = 0; attempt < 2 && answer == DRIVER_OP_ERROR; ++attempt)
        answer = mmc_test_unit_ready(m_cdio, 0);
    if (answer != DRIVER_OP_ERROR)
        return Readiness::Ready;
    // NOT READY with "becoming ready" (04h): a disc is in and spinning up; anything else,
    // "medium not present" (3Ah) among it, is a drive without a disc to read.
    cdio_mmc_request_sense_t *sense = nullptr;
    const int length = mmc_last_cmd_sense(m_cdio, &sense);
    const bool becoming = length >= 13 && sense && sense->sense_key == 0x02 && sense->asc == 0x04;
    cdio_free(sense);
    return becoming ? Readiness::BecomingReady : Readiness::NoMedium;
}

CdioHandle::MediaChange CdioHandle::mediaChanged()
{
    if (!m_cdio)
        return MediaChange::Unknown;
    std::lock_guard guard(libraryLock());
    switch (cdio_get_media_changed(m_cdio)) {
    case 1:
        return MediaChange::Changed;
    case 0:
        return MediaChange::Unchanged;
    default:
        return MediaChange::Unknown;
    }
}

std::optional<int> CdioHandle::firstTrackNumber() const
{
    if (!m_cdio)
        return std::nullopt;
    std::lock_guard guard(libraryLock());
    const track_t first = cdio_get_first_track_num(m_cdio);
    if (first == CDIO_INVALID_TRACK)
        return std::nullopt;
    return first;
}

std::optional<int> CdioHandle::trackCount() const
{
    if (!m_cdio)
        return std::nullopt;
    std::lock_guard guard(libraryLock());
    const track_t count = cdio_get_num_tracks(m_cdio);
    if (count == CDIO_INVALID_TRACK)
        return std::nullopt;
    return count;
}

std::optional<std::int32_t> CdioHandle::trackStart(int number) const
{
    if (!m_cdio || number < 1 || number > CDIO_CD_MAX_TRACKS)
        return std::nullopt;
    std::lock_guard guard(libraryLock());
    const lsn_t lsn = cdio_get_track_lsn(m_cdio, static_cast<track_t>(number));
    if (lsn == CDIO_INVALID_LSN)
        return std::nullopt;
    return lsn;
}

std::optional<std::int32_t> CdioHandle::leadOut() const
{
    if (!m_cdio)
        return std::nullopt;
    std::lock_guard guard(libraryLock());
    const lsn_t lsn = cdio_get_track_lsn(m_cdio, CDIO_CDROM_LEADOUT_TRACK);
    if (lsn == CDIO_INVALID_LSN)
        return std::nullopt;
    return lsn;
}

std::optional<std::vector<TocSession>> CdioHandle::sessions() const
{
    if (!m_cdio)
        return std::nullopt;
    constexpr std::size_t kReplyBytes = 4 + 11 * (3 * kMaxTracks + 100);  // ample for every point of 99 sessions
    std::vector<unsigned char> reply(kReplyBytes);
    mmc_cdb_t cdb = {{0}};
    cdb.field[0] = CDIO_MMC_GPCMD_READ_TOC;
    cdb.field[1] = 0x02;  // times as MSF
    cdb.field[2] = 0x02;  // the full table of contents
    cdb.field[6] = 1;     // from the first session on
    cdb.field[7] = static_cast<unsigned char>(kReplyBytes >> 8);
    cdb.field[8] = static_cast<unsigned char>(kReplyBytes & 0xFF);
    {
        std::lock_guard guard(libraryLock());
        if (mmc_run_cmd(m_cdio, 0, &cdb, SCSI_MMC_DATA_READ, static_cast<unsigned>(reply.size()), reply.data())
            != DRIVER_OP_SUCCESS)
            return std::nullopt;
    }
    const std::size_t length = std::min<std::size_t>((std::size_t{reply[0]} << 8 | reply[1]) + 2, reply.size());
    if (length < 4)
        return std::nullopt;
    const int firstSession = reply[2];
    const int lastSession = reply[3];
    if (firstSession < 1 || lastSession < firstSession || lastSession > kMaxTracks)
        return std::nullopt;
    std::vector<TocSession> found(static_cast<std::size_t>(lastSession - firstSession + 1));
    std::vector<bool> haveLeadOut(found.size(), false);
    for (std::size_t at = 4; at + 11 <= length; at += 11) {
        const unsigned char *point = reply.data() + at;
        const int session = point[0];
        if ((point[1] >> 4) != 1 || session < firstSession || session > lastSession)
            continue;  // other kinds of point (the next writable address and the like) tell no track
        TocSession &into = found[static_cast<std::size_t>(session - firstSession)];
        switch (point[3]) {
        case 0xA0:
            into.firstTrack = point[8];
            break;
        case 0xA1:
            into.lastTrack = point[8];
            break;
        case 0xA2:
            if (point[9] >= 60 || point[10] >= kFramesPerSecond)
                return std::nullopt;
            into.leadOutLsn = (point[8] * 60 + point[9]) * kFramesPerSecond + point[10] - kLeadInFrames;
            haveLeadOut[static_cast<std::size_t>(session - firstSession)] = true;
            break;
        default:
            break;
        }
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!haveLeadOut[i] || found[i].firstTrack < 1 || found[i].lastTrack < found[i].firstTrack
            || found[i].lastTrack > kMaxTracks || found[i].leadOutLsn <= 0)
            return std::nullopt;
    }
    return found;
}

std::optional<std::int32_t> CdioHandle::lastSessionStart() const
{
    if (!m_cdio)
        return std::nullopt;
    std::lock_guard guard(libraryLock());
    lsn_t start = CDIO_INVALID_LSN;
    if (cdio_get_last_session(m_cdio, &start) != DRIVER_OP_SUCCESS || start == CDIO_INVALID_LSN)
        return std::nullopt;
    return start;
}

std::optional<std::vector<std::uint8_t>> CdioHandle::cdTextPacks() const
{
    if (!m_cdio)
        return std::nullopt;
    constexpr std::size_t kHeaderBytes = 4;
    constexpr std::size_t kPackBytes = 18;
    constexpr std::size_t kMaxPacks = 8 * 256;  // eight blocks of 256 packs
    std::lock_guard guard(libraryLock());
    // libcdio sizes the reply by the count at its start, which tells the bytes after the first two.
    std::uint8_t *reply = cdio_get_cdtext_raw(m_cdio);
    if (!reply)
        return std::nullopt;
    const std::size_t told = (std::size_t{reply[0]} << 8 | reply[1]) + 2;
    const std::size_t packs = told > kHeaderBytes ? std::min((told - kHeaderBytes) / kPackBytes, kMaxPacks) : 0;
    std::optional<std::vector<std::uint8_t>> found;
    if (packs > 0)
        found.emplace(reply + kHeaderBytes, reply + kHeaderBytes + packs * kPackBytes);
    cdio_free(reply);
    return found;
}

std::optional<CdioHandle::TrackKind> CdioHandle::trackKind(int number) const
{
    if (!m_cdio || number < 1 || number > CDIO_CD_MAX_TRACKS)
        return std::nullopt;
    std::lock_guard guard(libraryLock());
    switch (cdio_get_track_format(m_cdio, static_cast<track_t>(number))) {
    case TRACK_FORMAT_AUDIO:
        return TrackKind::Audio;
    case TRACK_FORMAT_ERROR:
        return std::nullopt;
    default:
        return TrackKind::Data;
    }
}

std::optional<bool> CdioHandle::trackPreEmphasis(int number) const
{
    if (!m_cdio || number < 1 || number > CDIO_CD_MAX_TRACKS)
        return std::nullopt;
    std::lock_guard guard(libraryLock());
    switch (cdio_get_track_preemphasis(m_cdio, static_cast<track_t>(number))) {
    case CDIO_TRACK_FLAG_TRUE:
        return true;
    case CDIO_TRACK_FLAG_FALSE:
        return false;
    default:
        return std::nullopt;
    }
}

std::optional<CdioHandle::AudioReadAbilities> CdioHandle::audioReadAbilities() const
{
    if (!m_cdio)
        return std::nullopt;
    constexpr unsigned kCapabilitiesPage = 0x2A;
    constexpr std::size_t kHeaderBytes = 8;  // MODE SENSE(10)'s header
    unsigned char reply[256] = {};
    {
        std::lock_guard guard(libraryLock());
        if (mmc_mode_sense_10(m_cdio, reply, sizeof reply, kCapabilitiesPage) != DRIVER_OP_SUCCESS)
            return std::nullopt;
    }
    const std::size_t blockDescriptors = (std::size_t{reply[6]} << 8) | reply[7];
    const std::size_t page = kHeaderBytes + blockDescriptors;
    if (page + 6 > sizeof reply || (reply[page] & 0x3F) != kCapabilitiesPage || reply[page + 1] < 4)
        return std::nullopt;
    const unsigned audioBits = reply[page + 5];
    return AudioReadAbilities{(audioBits & 0x10) != 0, (audioBits & 0x02) != 0};
}

std::optional<std::pair<std::string, std::string>> CdioHandle::inquiryIdentity() const
{
    if (!m_cdio)
        return std::nullopt;
    cdio_hwinfo_t info{};
    {
        std::lock_guard guard(libraryLock());
        if (!mmc_get_hwinfo(m_cdio, &info))
            return std::nullopt;
    }
    const auto field = [](const char *bytes, std::size_t size) { return std::string(bytes, strnlen(bytes, size)); };
    return std::pair{field(info.psz_vendor, sizeof info.psz_vendor), field(info.psz_model, sizeof info.psz_model)};
}

std::optional<std::string> CdioHandle::cdText(TextField field, int number) const
{
    if (!m_cdio || number < 0 || number > CDIO_CD_MAX_TRACKS)
        return std::nullopt;
    std::lock_guard guard(libraryLock());
    // libcdio reads the disc's CD-TEXT once and keeps it with the handle.
    const cdtext_t *text = cdio_get_cdtext(m_cdio);
    if (!text)
        return std::nullopt;
    const cdtext_field_t key = field == TextField::Title ? CDTEXT_FIELD_TITLE : CDTEXT_FIELD_PERFORMER;
    const char *value = cdtext_get_const(text, key, static_cast<track_t>(number));
    if (!value)
        return std::nullopt;
    // A field is far shorter on any real disc; this only bounds what a broken one can cost.
    constexpr std::size_t kMaxField = 4096;
    return std::string(value, strnlen(value, kMaxField));
}

bool CdioHandle::readAudioSectors(std::int32_t lsn, int count, void *out) const
{
    if (!m_cdio || count <= 0 || !out)
        return false;
    std::lock_guard guard(libraryLock());
    return cdio_read_audio_sectors(m_cdio, out, lsn, static_cast<std::uint32_t>(count)) == DRIVER_OP_SUCCESS;
}

bool CdioHandle::readAudioSectorsWithC2(std::int32_t lsn, int count, void *out) const
{
    constexpr std::uint16_t kBlockBytes = 2352 + 294;
    constexpr std::uint8_t kC2Pointers = 1;
    if (!m_cdio || count <= 0 || !out)
        return false;
    std::lock_guard guard(libraryLock());
    return mmc_read_cd(m_cdio, out, lsn, CDIO_MMC_READ_TYPE_CDDA, false, false, 0, true, false, kC2Pointers, 0,
                       kBlockBytes, static_cast<std::uint32_t>(count))
        == DRIVER_OP_SUCCESS;
}

CdioHandle::CommandRead CdioHandle::readAudioCommand(std::int32_t lsn, int count, bool withC2, void *out) const
{
    constexpr std::uint8_t kUserData = 0x10;   // byte 9: the sector's 2352 bytes
    constexpr std::uint8_t kC2Pointers = 0x02; // byte 9: and its 294 bytes of C2 pointers
    constexpr int kMaxCount = 0xFFFFFF;        // the transfer length is 24 bits
    constexpr std::uint8_t kIllegalRequest = 0x05;
    if (!m_cdio || count <= 0 || count > kMaxCount || lsn < 0 || !out)
        return CommandRead::Failed;
    const unsigned block = withC2 ? 2352 + 294 : 2352;
    mmc_cdb_t cdb = {{0}};
    CDIO_MMC_SET_COMMAND(cdb.field, CDIO_MMC_GPCMD_READ_CD);
    CDIO_MMC_SET_READ_TYPE(cdb.field, CDIO_MMC_READ_TYPE_CDDA);
    CDIO_MMC_SET_READ_LBA(cdb.field, lsn);
    CDIO_MMC_SET_READ_LENGTH24(cdb.field, count);
    cdb.field[9] = withC2 ? kUserData | kC2Pointers : kUserData;
    std::lock_guard guard(libraryLock());
    if (mmc_run_cmd(m_cdio, mmc_read_timeout_ms, &cdb, SCSI_MMC_DATA_READ, block * static_cast<unsigned>(count), out)
        == DRIVER_OP_SUCCESS)
        return CommandRead::Done;
    // No sense data: the command never reached the drive, as when the kernel refuses a
    // transfer longer than its queue takes. ILLEGAL REQUEST: the drive would not take it.
    cdio_mmc_request_sense_t *sense = nullptr;
    const int length = mmc_last_cmd_sense(m_cdio, &sense);
    const bool refused = length < 13 || !sense || sense->sense_key == 0 || sense->sense_key == kIllegalRequest;
    cdio_free(sense);
    return refused ? CommandRead::Refused : CommandRead::Failed;
}

std::optional<std::size_t> CdioHandle::largestTransfer(const std::string &device)
{
    constexpr std::size_t kUnit = 512;  // BLKSECTGET counts the block layer's sectors
    const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    unsigned short sectors = 0;
    const int answer = ::ioctl(fd, BLKSECTGET, &sectors);
    ::close(fd);
    if (answer != 0 || sectors == 0)
        return std::nullopt;
    return std::size_t{sectors} * kUnit;
}

bool CdioHandle::eject()
{
    if (!m_cdio)
        return false;
    std::lock_guard guard(libraryLock());
    // On success, and also when the driver cannot eject at all, libcdio destroys the handle
    // and clears the pointer it was given.
    const driver_return_code_t result = cdio_eject_media(&m_cdio);
    return result == DRIVER_OP_SUCCESS;
}

bool CdioHandle::setSpeed(int speed) const
{
    if (!m_cdio)
        return false;
    std::lock_guard guard(libraryLock());
    return cdio_set_speed(m_cdio, speed) == DRIVER_OP_SUCCESS;
}

}  // namespace rondalin
