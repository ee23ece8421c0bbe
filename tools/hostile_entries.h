// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace rondalin {

// Writes into `folder` one of each kind of drive-list entry that must be refused cheaply and
// never hang the player: FIFOs named like an image and like a drive, a link to /dev/zero
// named like a toc, a 1 GiB (sparse) toc, a cue sheet whose first track is 68, a toc with no
// tracks, a file that only looks like an nrg, a loop of links, a sheet of 1000 tracks, a toc of
// nested CD_TEXT blocks, and sheets named with a quote and with a newline, whose bins no FILE
// line can name. Returns their paths in that order, or
// nothing when one could not be made. A character device such as /dev/zero is one more kind,
// which needs no writing.
std::optional<std::vector<std::filesystem::path>> writeHostileEntries(const std::filesystem::path &folder);

}  // namespace rondalin
