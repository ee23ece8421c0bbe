// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace rondalin {

// Where a WAVE file's samples lie, once its header proved them CD audio.
struct WaveData {
    std::int64_t offset = 0;  // of the first sample byte
    std::int64_t bytes = 0;   // of samples, within the file
};

// The samples of the WAVE file open at `fd` (`fileBytes` long), when its header says 16-bit
// 44.1 kHz stereo PCM (WAVE_FORMAT_PCM, or the extensible form of it); null for any other
// format, a header that does not hold together, or no samples. A data chunk said to run past
// the file's end (as a program that stopped writing leaves it) ends with the file.
std::optional<WaveData> cdAudioWaveData(int fd, std::int64_t fileBytes);

}  // namespace rondalin
