// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/flac_track_writer.h"

#include <cerrno>
#include <cstdlib>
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

namespace {

// libFLAC's file callbacks on a descriptor of ours.
struct DescriptorFile {
    int fd = -1;
    bool atEnd = false;
};

size_t readRecords(void *into, size_t size, size_t count, FLAC__IOHandle handle)
{
    auto *file = static_cast<DescriptorFile *>(handle);
    if (size == 0)
        return 0;
    auto *bytes = static_cast<char *>(into);
    size_t total = 0;
    const size_t wanted = size * count;
    while (total < wanted) {
        const ssize_t got = ::read(file->fd, bytes + total, wanted - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            file->atEnd = got == 0;
            break;
        }
        total += static_cast<size_t>(got);
    }
    return total / size;
}

size_t writeRecords(const void *from, size_t size, size_t count, FLAC__IOHandle handle)
{
    auto *file = static_cast<DescriptorFile *>(handle);
    if (size == 0)
        return 0;
    auto *bytes = static_cast<const char *>(from);
    size_t total = 0;
    const size_t wanted = size * count;
    while (total < wanted) {
        const ssize_t put = ::write(file->fd, bytes + total, wanted - total);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        total += static_cast<size_t>(put);
    }
    return total / size;
}

int seekTo(FLAC__IOHandle handle, FLAC__int64 offset, int whence)
{
    auto *file = static_cast<DescriptorFile *>(handle);
    file->atEnd = false;
    return ::lseek(file->fd, static_cast<off_t>(offset), whence) < 0 ? -1 : 0;
}

FLAC__int64 tellWhere(FLAC__IOHandle handle)
{
    return ::lseek(static_cast<DescriptorFile *>(handle)->fd, 0, SEEK_CUR);
}

int isAtEnd(FLAC__IOHandle handle)
{
    return static_cast<DescriptorFile *>(handle)->atEnd ? 1 : 0;
}

}  // namespace

bool FlacTrackWriter::addComments(int fd, const std::vector<std::pair<std::string, std::string>> &comments)
{
    const FLAC__IOCallbacks callbacks{&readRecords, &writeRecords, &seekTo, &tellWhere, &isAtEnd, nullptr};
    DescriptorFile file{fd};
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    const std::unique_ptr<FLAC__Metadata_Chain, void (*)(FLAC__Metadata_Chain *)> chain(FLAC__metadata_chain_new(),
                                                                                          &FLAC__metadata_chain_delete);
    if (!chain || !FLAC__metadata_chain_read_with_callbacks(chain.get(), &file, callbacks))
        return false;
    const std::unique_ptr<FLAC__Metadata_Iterator, void (*)(FLAC__Metadata_Iterator *)> blocks(
        FLAC__metadata_iterator_new(), &FLAC__metadata_iterator_delete);
    if (!blocks)
        return false;
    FLAC__metadata_iterator_init(blocks.get(), chain.get());
    FLAC__StreamMetadata *tags = nullptr;
    do {
        if (FLAC__metadata_iterator_get_block_type(blocks.get()) == FLAC__METADATA_TYPE_VORBIS_COMMENT)
            tags = FLAC__metadata_iterator_get_block(blocks.get());
    } while (tags == nullptr && FLAC__metadata_iterator_next(blocks.get()));
    if (tags == nullptr)
        return false;
    for (const auto &[name, value] : comments) {
        FLAC__StreamMetadata_VorbisComment_Entry entry;
        if (!FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, name.c_str(), value.c_str()))
            return false;
        if (!FLAC__metadata_object_vorbiscomment_append_comment(tags, entry, false)) {
            std::free(entry.entry);
            return false;
        }
    }
    // Only in place: a rewrite through a second file would bypass the folder's temporaries.
    if (FLAC__metadata_chain_check_if_tempfile_needed(chain.get(), true))
        return false;
    file.atEnd = false;
    return FLAC__metadata_chain_write_with_callbacks(chain.get(), true, &file, callbacks);
}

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
