// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <linux/fs.h>
#include <scsi/scsi.h>
#include <scsi/sg.h>
#include <sys/sysmacros.h>

#include "mmc_responder.h"
#include "real_calls.h"

namespace fake_cdrom {

namespace {

constexpr int kMaxFd = 65536;
constexpr unsigned kControlPreEmphasis = 0x01;  // the control field's pre-emphasis bit
constexpr unsigned kScsiCdromMajor = 11;
constexpr int kCdromGroup = 24;
constexpr std::size_t kCdbBytes = 16;
constexpr std::size_t kSenseBytes = 18;
constexpr std::uint8_t kCheckCondition = 0x02;
constexpr std::uint8_t kDriverSense = 0x08;  // the sense buffer holds the reason
constexpr int kCapabilities = CDC_CLOSE_TRAY | CDC_OPEN_TRAY | CDC_LOCK | CDC_SELECT_SPEED | CDC_MULTI_SESSION
                              | CDC_MCN | CDC_MEDIA_CHANGED | CDC_PLAY_AUDIO | CDC_RESET | CDC_DRIVE_STATUS
                              | CDC_GENERIC_PACKET;

// Marks the descriptors that belong to the simulation. It repeats what m_files knows so that
// isSimulatedFd() can answer without taking m_mutex.
std::array<std::atomic<bool>, kMaxFd> g_simulatedFds{};

// The errno the kernel gives an ioctl whose command came back with `sense`: "no medium" for
// not ready without a disc, EIO for every other check condition.
int errnoFor(Sense sense)
{
    if (sense.ok())
        return 0;
    return sense.key == 0x02 && sense.asc == 0x3A ? ENOMEDIUM : EIO;
}

// Builds fixed-format SCSI sense data: response code 0x70, the key in byte 2, and the additional
// codes in bytes 12 and 13. Byte 7 counts the bytes after the first 8, so 10 stands for 18 in all.
// At most 18 bytes are copied: a smaller buffer gets a cut-off start, and a larger one keeps its
// own tail.
void writeSense(Sense sense, void *to, std::size_t room)
{
    if (!to || room == 0)
        return;
    std::uint8_t bytes[kSenseBytes] = {};
    bytes[0] = 0x70;
    bytes[2] = sense.key;
    bytes[7] = 10;
    bytes[12] = sense.asc;
    bytes[13] = sense.ascq;
    std::memcpy(to, bytes, std::min(room, sizeof bytes));
}

std::string hexOf(unsigned long value)
{
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

// Splits a frame count, lead-in included, at 75 frames a second and 4500 a minute, in plain
// binary. 10000 frames give 10000 / 4500 = 2 minutes, 133 % 60 = 13 seconds and 10000 % 75 = 25
// frames.
void setMsf(cdrom_msf0 &msf, std::int32_t lba)
{
    const std::int32_t frames = lba + kLeadInSectors;
    msf.minute = static_cast<__u8>(frames / 4500);
    msf.second = static_cast<__u8>(frames / 75 % 60);
    msf.frame = static_cast<__u8>(frames % 75);
}

// The inverse of setMsf(): 2:13:25 gives (2 * 60 + 13) * 75 + 25 = 10000 frames before the lead-in
// is taken off. An address inside the lead-in comes out negative, which the caller has to refuse.
std::int32_t lbaOfMsf(const cdrom_msf0 &msf)
{
    return (msf.minute * 60 + msf.second) * 75 + msf.frame - kLeadInSectors;
}

// For the trace: the operation code of a packet command.
std::string packetOpcode(unsigned long request, const void *argument)
{
    if (request == CDROM_SEND_PACKET)
        return " mmc " + hexOf(static_cast<const cdrom_generic_command *>(argument)->cmd[0]);
    if (request == SG_IO) {
        // The trace runs before handleIoctl() has checked the header, so a header without command
        // bytes must be caught here and simply adds nothing to the line.
        const auto *header = static_cast<const sg_io_hdr_t *>(argument);
        return header->cmdp && header->cmd_len ? " sg-mmc " + hexOf(header->cmdp[0]) : std::string();
    }
    return {};
}

constexpr std::uint8_t kReadCdOpcode = 0xBE;

// What the kernel and the drive make of a command's size before it is carried out: EINVAL for
// a transfer longer than the kernel passes to the drive; ILLEGAL REQUEST for a READ CD of more
// sectors than the drive takes. None when it goes on to the drive.
std::optional<int> refusedForSize(const FakeDrive &drive, std::span<const std::uint8_t> cdb, std::size_t transfer)
{
    if (drive.maxTransferKiB() > 0 && transfer > static_cast<std::size_t>(drive.maxTransferKiB()) * 1024)
        return EINVAL;
    if (drive.maxReadSectors() > 0 && cdb.size() >= 9 && cdb[0] == kReadCdOpcode) {
        const std::uint32_t count = std::uint32_t{cdb[6]} << 16 | std::uint32_t{cdb[7]} << 8 | cdb[8];
        if (count > static_cast<std::uint32_t>(drive.maxReadSectors()))
            return EIO;
    }
    return std::nullopt;
}

}  // namespace

Simulation &Simulation::instance()
{
    // Never destroyed: the program's last calls (and other libraries' destructors) may come
    // after static destruction has begun.
    static Simulation *simulation = new Simulation();
    return *simulation;
}

// Runs without the mutex, so calls on the program's other files do not queue behind a drive.
// Numbers outside the table are never simulated, because open() does not hand them out.
bool Simulation::isSimulatedFd(int fd)
{
    return fd >= 0 && fd < kMaxFd && g_simulatedFds[static_cast<std::size_t>(fd)].load(std::memory_order_acquire);
}

// The simulation stays inactive when the folder is not set or either file cannot be opened, and
// calls by path then return before they touch any drive. Both files are created if absent, so the
// program may start before the first command is written.
Simulation::Simulation()
{
    const char *folder = std::getenv("RONDALIN_FAKE_CDROM_DIR");
    if (!folder || !*folder)
        return;
    m_folder = folder;
    m_commandsFd = real::open((m_folder + "/commands").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    m_logFd = real::open((m_folder + "/log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    m_active = m_commandsFd >= 0 && m_logFd >= 0;
}

// Applies the complete lines added to the command file since the last call, in order. m_consumed
// moves past each chunk read, so no command is applied twice. A line still without its newline
// waits in m_partialLine: after "add /dev/x", a newline and "ins", the add is applied and "ins"
// stays until the rest arrives. The caller holds m_mutex.
void Simulation::refresh()
{
    char chunk[4096];
    for (;;) {
        const ssize_t got = real::pread(m_commandsFd, chunk, sizeof chunk, m_consumed);
        if (got <= 0)
            break;
        m_consumed += got;
        m_partialLine.append(chunk, static_cast<std::size_t>(got));
    }
    std::size_t newline;
    while ((newline = m_partialLine.find('\n')) != std::string::npos) {
        const std::string line = m_partialLine.substr(0, newline);
        m_partialLine.erase(0, newline + 1);
        apply(line);
    }
}

void Simulation::apply(const std::string &line)
{
    std::istringstream words(line);
    std::string command, device;
    words >> command >> device;
    if (command.empty())
        return;
    if (command == "trace") {
        m_trace = device == "on";
        return;
    }
    if (command == "reset") {
        for (auto &drive : m_drives) {
            drive->setVanished(true);
            m_retired.push_back(std::move(drive));
        }
        m_drives.clear();
        return;
    }
    const auto now = Clock::now();
    FakeDrive *drive = driveAt(device.c_str());
    if (command == "add") {
        if (!drive) {
            m_drives.push_back(std::make_unique<FakeDrive>(device));
            m_drives.back()->setNumber(static_cast<int>(m_drives.size() - 1));
        }
        return;
    }
    if (!drive) {
        log(device, "control unknown-drive " + command);
        return;
    }
    std::string argument;
    words >> argument;
    if (command == "insert" || command == "swap") {
        auto disc = DiscImage::load(argument);
        if (!disc) {
            log(device, "control bad-image " + argument);
            return;
        }
        drive->insert(std::move(*disc), now);
        log(device, "control insert " + argument);
    } else if (command == "remove") {
        drive->remove(now);
        log(device, "control remove");
    } else if (command == "open" || command == "close") {
        const bool open = command == "open";
        const bool moved = open == drive->trayOpen() || drive->pressButton(now);
        log(device, "control " + command + (moved ? " ok" : " refused"));
    } else if (command == "lock" || command == "unlock") {
        drive->setHeldShut(command == "lock");
    } else if (command == "spinup") {
        drive->setSpinUp(std::chrono::milliseconds(std::atol(argument.c_str())));
    } else if (command == "scratch") {
        long count = 0, delay = 0;
        words >> count >> delay;
        drive->addScratch(static_cast<std::int32_t>(std::atol(argument.c_str())), static_cast<std::int32_t>(count),
                          std::chrono::milliseconds(delay));
    } else if (command == "unscratch") {
        drive->clearScratches();
    } else if (command == "jitter") {
        drive->setJitter(std::atoi(argument.c_str()));
    } else if (command == "offset") {
        drive->setReadOffset(std::clamp(std::atoi(argument.c_str()), -100000, 100000));
    } else if (command == "identity") {
        std::string model;
        std::getline(words >> std::ws, model);
        drive->setIdentity(argument, model);
    } else if (command == "damage") {
        long count = 0, permille = 0;
        words >> count >> permille;
        drive->addDamage(static_cast<std::int32_t>(std::atol(argument.c_str())), static_cast<std::int32_t>(count),
                         static_cast<int>(std::clamp(permille, 0L, 1000L)));
    } else if (command == "undamage") {
        drive->clearDamage();
    } else if (command == "c2") {
        drive->setC2(argument == "on");
    } else if (command == "maxtransfer") {
        drive->setMaxTransferKiB(std::atoi(argument.c_str()));
    } else if (command == "maxread") {
        drive->setMaxReadSectors(std::atoi(argument.c_str()));
    } else if (command == "slow") {
        drive->setSlowFactor(std::atof(argument.c_str()));
    } else if (command == "deny" || command == "allow") {
        drive->setDenied(command == "deny");
        log(device, "control " + command);
    } else if (command == "vanish" || command == "return") {
        drive->setVanished(command == "vanish");
        log(device, "control " + command);
    } else {
        log(device, "control unknown-command " + command);
    }
}

// Compares the text of the path exactly, so a symbolic link or another spelling of the same device
// does not match. A null path matches no drive.
FakeDrive *Simulation::driveAt(const char *path)
{
    if (!path)
        return nullptr;
    for (auto &drive : m_drives) {
        if (drive->path() == path)
            return drive.get();
    }
    return nullptr;
}

void Simulation::log(const std::string &device, const std::string &what)
{
    const std::string line = device + " " + what + "\n";
    // One write per line, so that lines from several threads never interleave.
    (void)!real::write(m_logFd, line.data(), line.size());
}

// Describes a block device node of the SCSI CD-ROM major, with the drive's number as its minor:
// drive 2 gets device 11:2 and inode 100002. What is not set here, such as size, owner and times,
// stays zero from the memset.
void Simulation::fillStat(const FakeDrive &drive, struct stat *buffer) const
{
    std::memset(buffer, 0, sizeof *buffer);
    buffer->st_dev = makedev(0, 5);
    buffer->st_ino = 100000 + static_cast<ino_t>(drive.number());
    buffer->st_mode = S_IFBLK | 0660;
    buffer->st_nlink = 1;
    buffer->st_gid = kCdromGroup;
    buffer->st_rdev = makedev(kScsiCdromMajor, static_cast<unsigned>(drive.number()));
    buffer->st_blksize = kDataSectorBytes;
}

std::optional<int> Simulation::open(const char *path, int flags)
{
    if (!m_active)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    refresh();
    FakeDrive *drive = driveAt(path);
    if (!drive)
        return std::nullopt;
    if (drive->vanished()) {
        errno = ENOENT;
        return -1;
    }
    if (drive->denied()) {
        log(drive->path(), "open refused denied");
        errno = EACCES;
        return -1;
    }
    if (!(flags & O_NONBLOCK)) {
        // Opening for data closes an open tray, then needs a disc, as the kernel's cdrom
        // driver does by default.
        drive->moveTray(false, Clock::now());
        if (!drive->disc()) {
            log(drive->path(), "open refused no-medium");
            errno = ENOMEDIUM;
            return -1;
        }
    }
    // Close-on-exec whatever was asked: a new program has no simulation state for it.
    const int fd = real::open("/dev/null", O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (fd >= kMaxFd) {
        real::close(fd);
        errno = EMFILE;
        return -1;
    }
    m_files[fd] = OpenFile{drive, flags, 0};
    g_simulatedFds[static_cast<std::size_t>(fd)].store(true, std::memory_order_release);
    drive->opened();
    log(drive->path(), (flags & O_NONBLOCK) ? "open nonblock" : "open");
    return fd;
}

std::optional<int> Simulation::stat(const char *path, struct stat *buffer)
{
    if (!m_active)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    refresh();
    FakeDrive *drive = driveAt(path);
    if (!drive)
        return std::nullopt;
    if (drive->vanished()) {
        errno = ENOENT;
        return -1;
    }
    fillStat(*drive, buffer);
    return 0;
}

// A vanished drive does not count as a drive path here, whereas open() and stat() answer ENOENT
// for it.
bool Simulation::isDrivePath(const char *path)
{
    if (!m_active)
        return false;
    std::lock_guard lock(m_mutex);
    refresh();
    const FakeDrive *drive = driveAt(path);
    return drive && !drive->vanished();
}

// Converts the answer of stat(), which takes the mutex itself, so it must not be held here. The
// basic fields are filled whatever the mask asks for, which statx allows, and stx_mask tells the
// caller so.
std::optional<int> Simulation::statx(const char *path, unsigned int mask, struct statx *buffer)
{
    (void)mask;
    struct stat plain;
    const auto result = stat(path, &plain);
    // "Not a simulated drive" and failure both pass through unchanged, and the caller's buffer is
    // left untouched.
    if (!result || *result != 0)
        return result;
    std::memset(buffer, 0, sizeof *buffer);
    buffer->stx_mask = STATX_BASIC_STATS;
    buffer->stx_blksize = static_cast<__u32>(plain.st_blksize);
    buffer->stx_nlink = static_cast<__u32>(plain.st_nlink);
    buffer->stx_gid = plain.st_gid;
    buffer->stx_mode = static_cast<__u16>(plain.st_mode);
    buffer->stx_ino = plain.st_ino;
    buffer->stx_rdev_major = major(plain.st_rdev);
    buffer->stx_rdev_minor = minor(plain.st_rdev);
    buffer->stx_dev_major = major(plain.st_dev);
    buffer->stx_dev_minor = minor(plain.st_dev);
    return 0;
}

// Forgets the file before the real close, because the kernel may reuse the number at once: in the
// other order, this call could wipe the state of a file another thread has just opened. The
// descriptor must be one that isSimulatedFd() accepts, as it indexes the table directly.
int Simulation::close(int fd)
{
    {
        std::lock_guard lock(m_mutex);
        const auto file = m_files.find(fd);
        if (file != m_files.end()) {
            file->second.drive->closed();
            log(file->second.drive->path(), "close");
            m_files.erase(file);
        }
        g_simulatedFds[static_cast<std::size_t>(fd)].store(false, std::memory_order_release);
    }
    return real::close(fd);
}

// A vanished drive gives ENODEV here and ENOENT by path: the descriptor still exists, but the
// device behind it is gone.
int Simulation::fstat(int fd, struct stat *buffer)
{
    std::lock_guard lock(m_mutex);
    const auto file = m_files.find(fd);
    if (file == m_files.end()) {
        errno = EBADF;
        return -1;
    }
    if (file->second.drive->vanished()) {
        errno = ENODEV;
        return -1;
    }
    fillStat(*file->second.drive, buffer);
    return 0;
}

// Runs the step until its outcome carries no wait. The sleep happens without the mutex, so other
// threads can go on using the drives; afterwards the file, the drive and the time are all taken
// afresh, because the disc may have been swapped or the file closed meanwhile. One call can thus
// run its step several times, and only the last outcome is logged.
template <typename Step>
Simulation::Outcome Simulation::untilAnswered(int fd, Step step)
{
    bool delayServed = false;
    for (;;) {
        std::unique_lock lock(m_mutex);
        refresh();
        const auto file = m_files.find(fd);
        if (file == m_files.end())
            return {-1, EBADF};
        FakeDrive &drive = *file->second.drive;
        if (drive.vanished())
            return {-1, ENODEV};
        Outcome outcome = step(drive, file->second, Clock::now(), delayServed);
        if (!outcome.waitUntil) {
            if (!outcome.note.empty())
                log(drive.path(), outcome.note);
            return outcome;
        }
        const auto until = *outcome.waitUntil;
        // A spin-up wait does not count as the delay: a read may first wait for the disc to spin
        // up and then for its sectors. Once the second wait is over, the flag tells the drive not
        // to ask for it again.
        if (!outcome.spinUp)
            delayServed = true;
        lock.unlock();
        std::this_thread::sleep_until(until);
    }
}

ssize_t Simulation::read(int fd, void *buffer, size_t count, std::optional<off_t> at)
{
    const Outcome outcome = untilAnswered(fd, [&](FakeDrive &drive, OpenFile &file, Clock::time_point now, bool served) {
        Outcome result = readBlocks(drive, at ? *at : file.offset, count, buffer, now, served);
        // The offset moves only after a finished, successful read; a failure's value of -1 would
        // move it back by one byte. A read at a given position leaves it alone, as pread does.
        if (!at && !result.waitUntil && result.error == 0)
            file.offset += result.value;
        return result;
    });
    if (outcome.error != 0) {
        errno = outcome.error;
        return -1;
    }
    return outcome.value;
}

// Serves a byte range of the disc from whole sectors. With sectors of 2048 bytes, offset 3000 and
// count 2000 touch sectors 1 and 2: the first gives 1096 bytes from its byte 952, the second the
// other 904 from its start.
Simulation::Outcome Simulation::readBlocks(FakeDrive &drive, off_t offset, size_t count, void *buffer,
                                           Clock::time_point now, bool delayServed)
{
    const DiscImage *disc = drive.disc();
    if (!disc)
        return {-1, ENOMEDIUM};
    const off_t capacity = off_t{disc->leadOutLba()} * kDataSectorBytes;
    if (offset < 0)
        return {-1, EINVAL};
    // At or past the lead-out a read returns 0 bytes, the usual end of file. This also ensures
    // that at least one byte is wanted below.
    if (offset >= capacity || count == 0)
        return {0};
    const size_t wanted = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(count), capacity - offset));
    const auto first = static_cast<std::int32_t>(offset / kDataSectorBytes);
    // Finds the sector of the last byte wanted. Without the - 1, a read that ends on a sector
    // boundary would reach into the next sector and could fail because of it.
    const auto last = static_cast<std::int32_t>((offset + static_cast<off_t>(wanted) - 1) / kDataSectorBytes);
    const Access access = drive.accessSectors(first, last - first + 1, now, delayServed);
    if (access.waitUntil)
        return {0, 0, access.waitUntil, access.spinUp};
    const std::string where = "read-block " + std::to_string(first) + " " + std::to_string(last - first + 1);
    if (!access.sense.ok())
        return {-1, EIO, std::nullopt, false, where + " eio"};
    std::array<std::uint8_t, kRawSectorBytes> raw{};
    auto *out = static_cast<std::uint8_t *>(buffer);
    size_t done = 0;
    for (std::int32_t lba = first; lba <= last; ++lba) {
        const ImageTrack *track = disc->trackAt(lba);
        // Block reads go through READ(10), which an audio sector fails.
        if (!track || !track->data || !disc->readRaw(lba, raw))
            return {-1, EIO, std::nullopt, false, where + " eio"};
        const off_t sectorStart = off_t{lba} * kDataSectorBytes;
        const size_t from = static_cast<size_t>(std::max<off_t>(offset, sectorStart) - sectorStart);
        const size_t n = std::min<size_t>(kDataSectorBytes - from, wanted - done);
        // The user data of a raw mode 1 sector starts after 12 bytes of sync pattern and 4 of
        // header.
        std::memcpy(out + done, raw.data() + 16 + from, n);
        done += n;
    }
    return {static_cast<long>(done), 0, std::nullopt, false, where + " ok"};
}

// The end is the lead-out, or 0 without a disc. A position past the end is accepted, and a read
// from there returns 0 bytes; one before the start is refused and the old offset kept.
off_t Simulation::lseek(int fd, off_t offset, int whence)
{
    std::lock_guard lock(m_mutex);
    const auto file = m_files.find(fd);
    if (file == m_files.end()) {
        errno = EBADF;
        return -1;
    }
    const DiscImage *disc = file->second.drive->disc();
    const off_t capacity = disc ? off_t{disc->leadOutLba()} * kDataSectorBytes : 0;
    off_t base = 0;
    switch (whence) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = file->second.offset;
        break;
    case SEEK_END:
        base = capacity;
        break;
    default:
        errno = EINVAL;
        return -1;
    }
    if (base + offset < 0) {
        errno = EINVAL;
        return -1;
    }
    file->second.offset = base + offset;
    return file->second.offset;
}

int Simulation::ioctl(int fd, unsigned long request, void *argument)
{
    const Outcome outcome = untilAnswered(fd, [&](FakeDrive &drive, OpenFile &, Clock::time_point now, bool served) {
        // This is part of the step, so a request that has to wait is traced again on each pass.
        if (m_trace)
            log(drive.path(), "trace ioctl " + hexOf(request) + packetOpcode(request, argument));
        return handleIoctl(drive, request, argument, now, served);
    });
    if (outcome.error != 0) {
        errno = outcome.error;
        return -1;
    }
    return static_cast<int>(outcome.value);
}

Simulation::Outcome Simulation::handleIoctl(FakeDrive &drive, unsigned long request, void *argument,
                                            Clock::time_point now, bool delayServed)
{
    const auto needsMedium = [&]() -> std::optional<Outcome> {
        const Access access = drive.accessMedium(now);
        if (access.waitUntil)
            return Outcome{0, 0, access.waitUntil, true};
        if (!access.sense.ok())
            return Outcome{-1, errnoFor(access.sense)};
        return std::nullopt;
    };
    const auto fromPacket = [&](const PacketResult &result) {
        Outcome outcome{0, errnoFor(result.access.sense), result.access.waitUntil, result.access.spinUp, result.note};
        outcome.value = outcome.error ? -1 : 0;
        return outcome;
    };

    switch (request) {
    case CDROMREADTOCHDR: {
        if (auto wait = needsMedium())
            return *wait;
        auto *header = static_cast<cdrom_tochdr *>(argument);
        header->cdth_trk0 = static_cast<__u8>(drive.disc()->tracks().front().number);
        header->cdth_trk1 = static_cast<__u8>(drive.disc()->tracks().back().number);
        return {};
    }
    case CDROMREADTOCENTRY: {
        if (auto wait = needsMedium())
            return *wait;
        auto *entry = static_cast<cdrom_tocentry *>(argument);
        const DiscImage &disc = *drive.disc();
        std::int32_t lba = 0;
        bool data = false;
        bool preEmphasis = false;
        if (entry->cdte_track == CDROM_LEADOUT) {
            lba = disc.leadOutLba();
            data = disc.tracks().back().data;
        } else {
            const auto &tracks = disc.tracks();
            const auto track = std::find_if(tracks.begin(), tracks.end(),
                                            [&](const ImageTrack &t) { return t.number == entry->cdte_track; });
            if (track == tracks.end())
                return {-1, EINVAL};
            lba = track->startLba;
            data = track->data;
            preEmphasis = track->preEmphasis;
        }
        if (entry->cdte_format != CDROM_MSF && entry->cdte_format != CDROM_LBA)
            return {-1, EINVAL};
        entry->cdte_adr = 1;
        entry->cdte_ctrl = static_cast<__u8>((data ? CDROM_DATA_TRACK : 0) | (preEmphasis ? kControlPreEmphasis : 0));
        entry->cdte_datamode = data ? 1 : 0;
        if (entry->cdte_format == CDROM_MSF)
            setMsf(entry->cdte_addr.msf, lba);
        else
            entry->cdte_addr.lba = lba;
        return {};
    }
    case CDROM_DRIVE_STATUS: {
        const Sense ready = drive.readiness(now);
        if (ready.ok())
            return {CDS_DISC_OK};
        if (ready.asc == 0x04)
            return {CDS_DRIVE_NOT_READY};
        return {drive.trayOpen() ? CDS_TRAY_OPEN : CDS_NO_DISC};
    }
    case CDROM_DISC_STATUS: {
        if (!drive.readiness(now).ok())
            return {drive.trayOpen() ? CDS_TRAY_OPEN : drive.discLoaded() ? CDS_DRIVE_NOT_READY : CDS_NO_DISC};
        const auto &tracks = drive.disc()->tracks();
        const bool anyData = drive.disc()->hasDataTrack();
        const bool allData = std::all_of(tracks.begin(), tracks.end(), [](const ImageTrack &t) { return t.data; });
        return {allData ? CDS_DATA_1 : anyData ? CDS_MIXED : CDS_AUDIO};
    }
    case CDROM_MEDIA_CHANGED:
        return {drive.takeIoctlMediaChanged() ? 1 : 0};
    case CDROM_TIMED_MEDIA_CHANGE: {
        auto *info = static_cast<cdrom_timed_media_change_info *>(argument);
        info->media_flags = drive.lastMediaChangeMs() > info->last_media_change ? MEDIA_CHANGED_FLAG : 0;
        info->last_media_change = drive.lastMediaChangeMs();
        return {};
    }
    case CDROMEJECT:
        // The kernel refuses while another program holds the drive open or keeps it locked.
        if (drive.openCount() != 1)
            return {-1, EBUSY, std::nullopt, false, "eject refused busy"};
        if (drive.keepLocked())
            return {-1, EBUSY, std::nullopt, false, "eject refused locked"};
        drive.setPreventRemoval(false);
        drive.moveTray(true, now);
        return {0, 0, std::nullopt, false, "eject ok"};
    case CDROMCLOSETRAY:
        drive.moveTray(false, now);
        return {0, 0, std::nullopt, false, "closetray ok"};
    case CDROM_LOCKDOOR: {
        const bool lock = reinterpret_cast<std::intptr_t>(argument) != 0;
        drive.setKeepLocked(lock);
        drive.setPreventRemoval(lock);
        return {0, 0, std::nullopt, false, lock ? "lockdoor 1" : "lockdoor 0"};
    }
    case CDROM_SELECT_SPEED: {
        const auto speed = static_cast<int>(reinterpret_cast<std::intptr_t>(argument));
        drive.setSpeed(speed);
        return {0, 0, std::nullopt, false, "speed " + std::to_string(speed) + " select-speed"};
    }
    case CDROM_GET_CAPABILITY:
        return {kCapabilities};
    case CDROMVOLREAD: {
        auto *volume = static_cast<cdrom_volctrl *>(argument);
        volume->channel0 = volume->channel1 = volume->channel2 = volume->channel3 = 0xFF;
        return {};
    }
    case CDROM_SET_OPTIONS:
    case CDROM_CLEAR_OPTIONS:
        return {0};
    case CDROMMULTISESSION: {
        if (auto wait = needsMedium())
            return *wait;
        auto *session = static_cast<cdrom_multisession *>(argument);
        // The start of the last session's first track; 0 on a disc of one session.
        const DiscImage &disc = *drive.disc();
        const std::int32_t lastStart = disc.sessions().size() > 1
            ? disc.tracks()[static_cast<std::size_t>(disc.sessions().back().firstTrack - disc.tracks().front().number)].startLba
            : 0;
        if (session->addr_format == CDROM_MSF)
            setMsf(session->addr.msf, lastStart);
        else if (session->addr_format == CDROM_LBA)
            session->addr.lba = lastStart;
        else
            return {-1, EINVAL};
        session->xa_flag = disc.sessions().size() > 1 ? 1 : 0;
        return {};
    }
    case CDROM_GET_MCN: {
        if (auto wait = needsMedium())
            return *wait;
        auto *mcn = static_cast<cdrom_mcn *>(argument);
        std::memset(mcn->medium_catalog_number, 0, sizeof mcn->medium_catalog_number);
        return {};
    }
    case CDROMSUBCHNL: {
        const Sense ready = drive.readiness(now);
        if (!ready.ok() && ready.asc == 0x3A)
            return {-1, ENOMEDIUM};
        auto *sub = static_cast<cdrom_subchnl *>(argument);
        const __u8 format = sub->cdsc_format;
        std::memset(sub, 0, sizeof *sub);
        sub->cdsc_format = format;
        sub->cdsc_audiostatus = CDROM_AUDIO_NO_STATUS;
        sub->cdsc_trk = 1;
        sub->cdsc_ind = 1;
        if (format == CDROM_MSF)
            setMsf(sub->cdsc_absaddr.msf, 0);
        return {};
    }
    case CDROMREADAUDIO: {
        auto *request = static_cast<cdrom_read_audio *>(argument);
        if (request->nframes < 1 || request->nframes > 75 || !request->buf)
            return {-1, EINVAL};
        std::int32_t lba = 0;
        if (request->addr_format == CDROM_MSF)
            lba = lbaOfMsf(request->addr.msf);
        else if (request->addr_format == CDROM_LBA)
            lba = request->addr.lba;
        else
            return {-1, EINVAL};
        if (lba < 0)
            return {-1, EINVAL};
        const std::span<std::uint8_t> out(request->buf, static_cast<std::size_t>(request->nframes) * kRawSectorBytes);
        return fromPacket(MmcResponder::readAudio(drive, lba, request->nframes, out, now, delayServed));
    }
    case CDROMREADRAW: {
        // One raw sector at the MSF address the buffer holds, read into the same buffer.
        if (!argument)
            return {-1, EFAULT};
        const auto *address = static_cast<const cdrom_msf *>(argument);
        const std::int32_t lba = (address->cdmsf_min0 * 60 + address->cdmsf_sec0) * 75 + address->cdmsf_frame0 - kLeadInSectors;
        if (lba < 0)
            return {-1, EINVAL};
        const std::span<std::uint8_t> out(static_cast<std::uint8_t *>(argument), CD_FRAMESIZE_RAW);
        return fromPacket(MmcResponder::readRawSector(drive, lba, out, now, delayServed));
    }
    case CDROM_SEND_PACKET: {
        auto *command = static_cast<cdrom_generic_command *>(argument);
        const std::span<const std::uint8_t> cdb(command->cmd, CDROM_PACKET_SIZE);
        const std::span<std::uint8_t> data(command->buffer, command->buffer ? command->buflen : 0);
        if (const auto refusal = refusedForSize(drive, cdb, data.size())) {
            if (*refusal == EINVAL)
                return {-1, EINVAL, std::nullopt, false, "refused packet transfer " + std::to_string(data.size())};
            command->stat = kCheckCondition;
            writeSense(sense::kInvalidField, command->sense, kSenseBytes);
            return {-1, EIO, std::nullopt, false, "refused read-cd length"};
        }
        const PacketResult result = MmcResponder::run(drive, cdb, data, now, delayServed);
        if (result.access.waitUntil)
            return fromPacket(result);
        command->stat = result.access.sense.ok() ? 0 : kCheckCondition;
        if (!result.access.sense.ok())
            writeSense(result.access.sense, command->sense, kSenseBytes);
        Outcome outcome = fromPacket(result);
        if (!result.access.sense.ok())
            outcome.error = EIO;  // whatever the sense, a failed packet is EIO here
        return outcome;
    }
    case SG_IO: {
        auto *header = static_cast<sg_io_hdr_t *>(argument);
        if (header->interface_id != 'S')
            return {-1, ENOSYS};
        if (header->iovec_count != 0 || !header->cmdp || header->cmd_len == 0 || header->cmd_len > kCdbBytes)
            return {-1, EINVAL, std::nullopt, false, "refused sg-io layout"};
        const std::span<const std::uint8_t> cdb(header->cmdp, header->cmd_len);
        const std::span<std::uint8_t> data(static_cast<std::uint8_t *>(header->dxferp),
                                           header->dxferp ? header->dxfer_len : 0);
        const auto refusal = refusedForSize(drive, cdb, data.size());
        if (refusal && *refusal == EINVAL)
            return {-1, EINVAL, std::nullopt, false, "refused sg-io transfer " + std::to_string(data.size())};
        const PacketResult result = refusal ? PacketResult{Access{sense::kInvalidField, std::nullopt, false}, 0, "refused read-cd length"}
                                            : MmcResponder::run(drive, cdb, data, now, delayServed);
        if (result.access.waitUntil)
            return fromPacket(result);
        const bool ok = result.access.sense.ok();
        header->status = ok ? 0 : kCheckCondition;
        header->masked_status = ok ? 0 : CHECK_CONDITION;
        header->host_status = 0;
        header->driver_status = ok ? 0 : kDriverSense;
        header->msg_status = 0;
        header->sb_len_wr = 0;
        if (!ok && header->sbp && header->mx_sb_len > 0) {
            writeSense(result.access.sense, header->sbp, header->mx_sb_len);
            header->sb_len_wr = static_cast<unsigned char>(std::min<std::size_t>(header->mx_sb_len, kSenseBytes));
        }
        header->resid = static_cast<int>(data.size() - std::min(data.size(), result.transferred));
        header->duration = 0;
        header->info = ok ? 0 : SG_INFO_CHECK;
        return {0, 0, std::nullopt, false, result.note};
    }
    case DVD_READ_STRUCT:
        return {-1, ENOSYS};  // a CD-ROM drive has no DVD capability
    case BLKRRPART:
        return {-1, EINVAL, std::nullopt, false, "blkrrpart refused"};
    case BLKSSZGET:
        *static_cast<int *>(argument) = kDataSectorBytes;
        return {};
    case BLKSECTGET:
        // The queue's limit in 512-byte sectors, as the kernel gives it: an unsigned short.
        if (drive.maxTransferKiB() == 0)
            return {-1, EINVAL};
        *static_cast<unsigned short *>(argument) = static_cast<unsigned short>(std::min(drive.maxTransferKiB() * 2, 0xFFFF));
        return {};
    case BLKGETSIZE64: {
        const DiscImage *disc = drive.disc();
        *static_cast<std::uint64_t *>(argument) = disc ? std::uint64_t(disc->leadOutLba()) * kDataSectorBytes : 0;
        return {};
    }
    case SCSI_IOCTL_GET_BUS_NUMBER:
        *static_cast<int *>(argument) = 0;
        return {};
    case SCSI_IOCTL_GET_IDLUN: {
        auto *idlun = static_cast<int *>(argument);
        idlun[0] = drive.number() << 24;  // host, with channel, lun and target 0
        idlun[1] = drive.number();
        return {};
    }
    default:
        return {-1, EINVAL, std::nullopt, false, "unknown-ioctl " + hexOf(request)};
    }
}

}  // namespace fake_cdrom
