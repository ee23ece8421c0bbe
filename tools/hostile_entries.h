#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace rondalin {

// Writes into `folder` one of each kind of drive-list entry that must be refused cheaply and
// never hang the player: FIFOs named like an image and like a drive, a link to /dev/zero
// named like a toc, a 1 GiB (sparse) toc, a cue sheet whose first track is 68, a toc with no
// tracks and a file that only looks like an nrg. Returns their paths in that order, or
// nothing when one could not be made. A character device such as /dev/zero is one more kind,
// which needs no writing.
std::optional<std::vector<std::filesystem::path>> writeHostileEntries(const std::filesystem::path &folder);

}  // namespace rondalin
