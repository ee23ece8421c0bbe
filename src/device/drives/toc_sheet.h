// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "device/drives/cue_sheet.h"

namespace rondalin {

// Reads a cdrdao toc file of the kind cdrdao writes for an audio CD and describes it as a cue
// sheet, so that libcdio's toc parser (which divides by zero and frees what it never
// allocated on small malformed files) never sees it.
//
// Taken: a CD_DA, CD_ROM or CD_ROM_XA header, CATALOG, and CD_TEXT blocks (the first
// language's TITLE and PERFORMER, of the disc and of each track), then 1 to 99 tracks of AUDIO,
// MODE1_RAW or MODE2_RAW, each with copy, emphasis, channel and ISRC flags (skipped), one FILE
// or AUDIOFILE "name" [#bytes] start [length], or DATAFILE "name" [#bytes] [length] (times as
// mm:ss:ff or a count of samples that makes whole sectors, #bytes an offset of whole sectors),
// SILENCE, ZERO or PREGAP before it (a pregap the file does not hold, never played), an
// optional START mm:ss:ff and INDEX lines. All tracks come from one file, each right after
// the one before. Null for anything else.
std::optional<CueSheet> cueSheetFromToc(std::string_view text, const std::filesystem::path &folder);

}  // namespace rondalin
