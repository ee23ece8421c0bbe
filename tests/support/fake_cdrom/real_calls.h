// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

// The C library's own functions behind the ones this library stands in for, found once
// through the dynamic linker. The simulation's own file work (the command file, the log, the
// disc images) goes through these, so it never comes back into the simulation.
namespace fake_cdrom::real {

int open(const char *path, int flags, mode_t mode);
int close(int fd);
ssize_t read(int fd, void *buffer, size_t count);
ssize_t write(int fd, const void *buffer, size_t count);
ssize_t pread(int fd, void *buffer, size_t count, off_t offset);
off_t lseek(int fd, off_t offset, int whence);
int ioctl(int fd, unsigned long request, void *argument);
int stat(const char *path, struct stat *buffer);
int lstat(const char *path, struct stat *buffer);
int fstat(int fd, struct stat *buffer);
int fstatat(int dirfd, const char *path, struct stat *buffer, int flags);
int statx(int dirfd, const char *path, int flags, unsigned int mask, struct statx *buffer);
int openat(int dirfd, const char *path, int flags, mode_t mode);

}  // namespace fake_cdrom::real
