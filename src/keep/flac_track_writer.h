// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace rondalin {

// One track encoded as FLAC by libFLAC onto a descriptor the caller holds, with libFLAC's own
// check on: every frame is decoded again as it is made and compared with the samples given, so
// a file that finishes is known to decode to exactly them. Its tags are Vorbis comments, its
// cover a picture block.
class FlacTrackWriter {
public:
    struct Metadata {
        std::vector<std::pair<std::string, std::string>> comments;
        std::string coverBytes;  // empty: no picture
        std::string coverMimeType;
    };
    // Ready to take `totalFrames` stereo frames (known ahead, written in the stream's header);
    // null when libFLAC would not start, with the error of the write that failed then (the
    // header is written at once) in `writeError`, else 0.
    static std::unique_ptr<FlacTrackWriter> start(int fd, const Metadata &metadata, std::uint64_t totalFrames,
                                                  int &writeError);
    ~FlacTrackWriter();
    FlacTrackWriter(const FlacTrackWriter &) = delete;
    FlacTrackWriter &operator=(const FlacTrackWriter &) = delete;

    // Little-endian 16-bit stereo, whole frames. False once anything failed.
    bool add(std::span<const std::byte> pcm);

    enum class Ending { Finished, Mismatch, WriteFailed, EncoderFailed };
    // Ends the stream and rewrites its header (length, MD5 of the audio). Finished only when
    // everything was written and the check found no difference.
    Ending finish();
    // The error of the write that failed (ENOSPC for a full disk), 0 when none did.
    int writeError() const { return m_writeError; }

    // Adds `comments` to the finished file open at `fd` (for reading and writing), in the room
    // its padding keeps, so that its audio is not written again. False when they do not fit or
    // anything failed; the file is then as it was or must not be kept.
    static bool addComments(int fd, const std::vector<std::pair<std::string, std::string>> &comments);

private:
    FlacTrackWriter() = default;
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    int m_fd = -1;
    int m_writeError = 0;
    std::vector<std::int32_t> m_samples;

    friend struct FlacCallbacks;
};

}  // namespace rondalin
