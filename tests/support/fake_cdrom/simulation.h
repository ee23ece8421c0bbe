// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "fake_drive.h"

namespace fake_cdrom {

// The process's simulated drives, the files opened on them and the control channel.
//
// The test names a control folder in RONDALIN_FAKE_CDROM_DIR. It appends one command a line
// to `commands` there (read up to the last complete line before every call on a simulated
// drive, so commands take effect in order while the program runs) and reads `log`, where
// every request of interest is written as "<device> <what>". Without the variable every call
// goes straight to the C library.
//
// Commands, one a line:
//   add DEV                   a drive appears at DEV (a path; stat reports a block device)
//   insert DEV CUE            a disc goes in; with the tray closed it is swapped (media change)
//   swap DEV CUE              the same
//   remove DEV                the disc is taken out
//   open DEV / close DEV      the tray moves as from its button (open refused while locked)
//   lock DEV / unlock DEV     the door held shut from outside: every eject refused
//   spinup DEV MS             a disc needs MS to be ready after it goes in or the tray closes
//   scratch DEV LBA COUNT MS  reads touching the range fail with EIO after MS
//   unscratch DEV             all scratches gone
//   slow DEV FACTOR           reads take FACTOR times real time (1: 1x), 0 as fast as can be
//   jitter DEV SAMPLES        every audio read lands up to SAMPLES stereo samples either way
//                             from where it was asked, a new offset for each read command, and
//                             the drive no longer reports an accurate stream; 0 ends it
//   offset DEV SAMPLES        the drive reads SAMPLES stereo samples off: asked for sample p
//                             it gives the disc's p - SAMPLES (an AccurateRip read offset of
//                             +SAMPLES); the disc's edges read as silence
//   identity DEV VENDOR MODEL what INQUIRY names the drive (VENDOR one word, MODEL the rest)
//   damage DEV LBA COUNT PERMILLE
//                             reads touching the range return about PERMILLE of every thousand
//                             samples as noise, in bursts of 1 to 12, the same at every read
//   undamage DEV              all damage gone
//   c2 DEV on|off             whether the drive reports C2 error pointers (its capabilities
//                             page and READ CD's error field, set for exactly the wrong bytes);
//                             on by default
//   maxtransfer DEV KIB       the kernel passes at most KIB in one command (BLKSECTGET tells
//                             it; a longer one fails with EINVAL before the drive sees it);
//                             120 by default, 0: the node does not say, and passes anything
//   maxread DEV SECTORS       the drive calls a READ CD of more than SECTORS invalid (ILLEGAL
//                             REQUEST); 0, the default, takes any the kernel passes
//
// A track whose cue sheet says FLAGS PRE carries the pre-emphasis bit in every table of
// contents the drive gives; the sheet's TITLE and PERFORMER lines are the disc's CD-TEXT, or
// the raw packs of the file its CDTEXTFILE line names; REM SESSION lines make the disc one of
// several sessions, each after the gap a pressed disc has between them.
//   vanish DEV / return DEV   the drive is unplugged (ENOENT, ENODEV) and plugged back
//   deny DEV / allow DEV      opening the node fails with EACCES, as for a user outside its
//                             group (root:cdrom, 0660), or works again
//   reset                     every drive gone, for a fresh start in the same process
//   trace on / trace off      log every ioctl and packet command
class Simulation {
public:
    static Simulation &instance();

    // Cheap checks the entry points make before anything else.
    static bool isSimulatedFd(int fd);
    bool active() const { return m_active; }

    // Null when `path` is not a simulated drive; otherwise the call's result, errno set.
    std::optional<int> open(const char *path, int flags);
    std::optional<int> stat(const char *path, struct stat *buffer);
    std::optional<int> statx(const char *path, unsigned int mask, struct statx *buffer);
    bool isDrivePath(const char *path);  // a device node of its own, no link to resolve

    // For simulated descriptors only.
    int close(int fd);
    int fstat(int fd, struct stat *buffer);
    ssize_t read(int fd, void *buffer, size_t count, std::optional<off_t> at);
    off_t lseek(int fd, off_t offset, int whence);
    int ioctl(int fd, unsigned long request, void *argument);

    Simulation(const Simulation &) = delete;
    Simulation &operator=(const Simulation &) = delete;

private:
    struct OpenFile {
        FakeDrive *drive = nullptr;
        int flags = 0;
        off_t offset = 0;
    };

    struct Outcome {
        Outcome() = default;
        Outcome(long value_, int error_ = 0, std::optional<Clock::time_point> waitUntil_ = std::nullopt,
                bool spinUp_ = false, std::string note_ = {})
            : value(value_), error(error_), waitUntil(waitUntil_), spinUp(spinUp_), note(std::move(note_))
        {
        }

        long value = 0;
        int error = 0;
        std::optional<Clock::time_point> waitUntil;
        bool spinUp = false;
        std::string note;
    };

    Simulation();

    // Each is called with m_mutex held.
    void refresh();
    void apply(const std::string &line);
    FakeDrive *driveAt(const char *path);
    void log(const std::string &device, const std::string &what);
    void fillStat(const FakeDrive &drive, struct stat *buffer) const;
    Outcome handleIoctl(FakeDrive &drive, unsigned long request, void *argument, Clock::time_point now, bool delayServed);
    Outcome readBlocks(FakeDrive &drive, off_t offset, size_t count, void *buffer, Clock::time_point now, bool delayServed);

    // Runs `step` under the lock until it needs no more waiting, sleeping outside it.
    template <typename Step>
    Outcome untilAnswered(int fd, Step step);

    bool m_active = false;
    bool m_trace = false;  // log every request, to find out what a program sends
    std::mutex m_mutex;
    std::string m_folder;
    int m_commandsFd = -1;
    int m_logFd = -1;
    off_t m_consumed = 0;
    std::string m_partialLine;
    std::vector<std::unique_ptr<FakeDrive>> m_drives;
    std::vector<std::unique_ptr<FakeDrive>> m_retired;  // reset away, still referred to by open files
    std::map<int, OpenFile> m_files;
};

}  // namespace fake_cdrom
