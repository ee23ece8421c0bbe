// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/flac_track_writer.h"

#include <cerrno>
#include <cstring>

#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>
#include <unistd.h>

namespace rondalin {

struct FlacTrackWriter::Parts {
    FLAC__StreamEncoder *encoder = nullptr;
    std::vector<FLAC__StreamMetadata *> blocks;
    bool finished = false;

    ~Parts()
    {
        if (encoder != nullptr)
            FLAC__stream_encoder_delete(encoder);
        for (FLAC__StreamMetadata *block : blocks)
            FLAC__metadata_object_delete(block);
    }
};

struct FlacCallbacks {
    static FLAC__StreamEncoderWriteStatus write(const FLAC__StreamEncoder *, const FLAC__byte buffer[], size_t bytes,
                                                uint32_t, uint32_t, void *client)
    {
        auto *writer = static_cast<FlacTrackWriter *>(client);
        while (bytes > 0) {
            const ssize_t written = ::write(writer->m_fd, buffer, bytes);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                writer->m_writeError = written < 0 ? errno : EIO;
                return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
            }
            buffer += written;
            bytes -= static_cast<size_t>(written);
        }
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    }

    static FLAC__StreamEncoderSeekStatus seek(const FLAC__StreamEncoder *, FLAC__uint64 offset, void *client)
    {
        auto *writer = static_cast<FlacTrackWriter *>(client);
        return ::lseek(writer->m_fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR
                                                                               : FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
    }

    static FLAC__StreamEncoderTellStatus tell(const FLAC__StreamEncoder *, FLAC__uint64 *offset, void *client)
    {
        auto *writer = static_cast<FlacTrackWriter *>(client);
        const off_t where = ::lseek(writer->m_fd, 0, SEEK_CUR);
        if (where < 0)
            return FLAC__STREAM_ENCODER_TELL_STATUS_ERROR;
        *offset = static_cast<FLAC__uint64>(where);
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    }
};

std::unique_ptr<FlacTrackWriter> FlacTrackWriter::start(int fd, const Metadata &metadata, std::uint64_t totalFrames,
                                                        int &writeError)
{
    writeError = 0;
    std::unique_ptr<FlacTrackWriter> writer(new FlacTrackWriter);
    writer->m_fd = fd;
    writer->m_parts = std::make_unique<Parts>();
    Parts &parts = *writer->m_parts;

    FLAC__StreamMetadata *comments = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
    if (comments == nullptr)
        return nullptr;
    parts.blocks.push_back(comments);
    for (const auto &[name, value] : metadata.comments) {
        FLAC__StreamMetadata_VorbisComment_Entry entry;
        if (!FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, name.c_str(), value.c_str()))
            return nullptr;
        if (!FLAC__metadata_object_vorbiscomment_append_comment(comments, entry, false)) {
            std::free(entry.entry);
            return nullptr;
        }
    }
    if (!metadata.coverBytes.empty() && metadata.coverBytes.size() < (1u << 24)) {
        FLAC__StreamMetadata *picture = FLAC__metadata_object_new(FLAC__METADATA_TYPE_PICTURE);
        if (picture == nullptr)
            return nullptr;
        parts.blocks.push_back(picture);
        picture->data.picture.type = FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER;
        std::string mime = metadata.coverMimeType.empty() ? std::string("image/jpeg") : metadata.coverMimeType;
        std::string bytes = metadata.coverBytes;
        if (!FLAC__metadata_object_picture_set_mime_type(picture, mime.data(), true)
            || !FLAC__metadata_object_picture_set_data(picture, reinterpret_cast<FLAC__byte *>(bytes.data()),
                                                       static_cast<FLAC__uint32>(bytes.size()), true))
            return nullptr;
    }
    // Room for tags edited later without rewriting the audio.
    FLAC__StreamMetadata *padding = FLAC__metadata_object_new(FLAC__METADATA_TYPE_PADDING);
    if (padding == nullptr)
        return nullptr;
    padding->length = 4096;
    parts.blocks.push_back(padding);

    parts.encoder = FLAC__stream_encoder_new();
    if (parts.encoder == nullptr)
        return nullptr;
    FLAC__StreamEncoder *encoder = parts.encoder;
    const bool set = FLAC__stream_encoder_set_verify(encoder, true) && FLAC__stream_encoder_set_channels(encoder, 2)
                     && FLAC__stream_encoder_set_bits_per_sample(encoder, 16)
                     && FLAC__stream_encoder_set_sample_rate(encoder, 44100)
                     && FLAC__stream_encoder_set_compression_level(encoder, 5)
                     && FLAC__stream_encoder_set_total_samples_estimate(encoder, totalFrames)
                     && FLAC__stream_encoder_set_metadata(encoder, parts.blocks.data(),
                                                          static_cast<uint32_t>(parts.blocks.size()));
    if (!set)
        return nullptr;
    if (FLAC__stream_encoder_init_stream(encoder, &FlacCallbacks::write, &FlacCallbacks::seek, &FlacCallbacks::tell,
                                         nullptr, writer.get())
        != FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
        writeError = writer->m_writeError;
        return nullptr;
    }
    return writer;
}

FlacTrackWriter::~FlacTrackWriter()
{
    if (m_parts && m_parts->encoder != nullptr && !m_parts->finished)
        FLAC__stream_encoder_finish(m_parts->encoder);
}

bool FlacTrackWriter::add(std::span<const std::byte> pcm)
{
    const std::size_t frames = pcm.size() / 4;
    m_samples.resize(frames * 2);
    for (std::size_t i = 0; i < frames * 2; ++i) {
        const auto low = static_cast<std::uint16_t>(pcm[2 * i]);
        const auto high = static_cast<std::uint16_t>(pcm[2 * i + 1]);
        m_samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    }
    return FLAC__stream_encoder_process_interleaved(m_parts->encoder, m_samples.data(), static_cast<uint32_t>(frames));
}

FlacTrackWriter::Ending FlacTrackWriter::finish()
{
    m_parts->finished = true;
    const bool done = FLAC__stream_encoder_finish(m_parts->encoder);
    const FLAC__StreamEncoderState state = FLAC__stream_encoder_get_state(m_parts->encoder);
    if (m_writeError != 0 || state == FLAC__STREAM_ENCODER_CLIENT_ERROR)
        return Ending::WriteFailed;
    if (state == FLAC__STREAM_ENCODER_VERIFY_MISMATCH_IN_AUDIO_DATA
        || state == FLAC__STREAM_ENCODER_VERIFY_DECODER_ERROR)
        return Ending::Mismatch;
    return done ? Ending::Finished : Ending::EncoderFailed;
}

}  // namespace rondalin
