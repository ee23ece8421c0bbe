// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace rondalin {

// What flows from the disc to the outputs: CD audio, 44.1 kHz, 16-bit signed, stereo.
constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = 4;
constexpr std::int64_t kAudioBytesPerSecond = std::int64_t{kSampleRate} * kBytesPerFrame;

// Whole frames of PCM in `ns` nanoseconds of play, as bytes. Worked in two parts so that a
// disc left playing round for weeks cannot overflow.
constexpr std::int64_t bytesForNs(std::int64_t ns)
{
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    const std::int64_t frames = ns / kNsPerSecond * kSampleRate + ns % kNsPerSecond * kSampleRate / kNsPerSecond;
    return frames * kBytesPerFrame;
}

// Where an audio output pulls 44.1 kHz, 16-bit stereo PCM from. One consumer thread only.
class PcmSource {
public:
    virtual ~PcmSource() = default;
    // Copies up to out.size() bytes of ready PCM into out; returns the count (0 when none is ready).
    virtual std::size_t pull(std::span<std::byte> out) = 0;
    // True once everything that will ever be produced has been pulled.
    virtual bool exhausted() const = 0;
    // The last `bytes` pulled were lost before they were heard (a sound server went away
    // holding them): they are handed out again, from the next pull on. Called on the thread
    // that owns the source while no output pulls from it. False when it cannot; the play then
    // goes on from what had not been pulled.
    virtual bool rewind([[maybe_unused]] std::int64_t bytes) { return false; }
};

// What an output tells of how it plays: silently, for want of a sound server, or aloud again
// on a server that answers after it played silently.
enum class OutputCondition { Silent, ServerBack };

// Plays what it pulls from a PcmSource. Lives and is driven on the window's thread.
class AudioOutput {
public:
    using FinishedHandler = std::function<void()>;
    using VolumeHandler = std::function<void(double)>;
    using ConditionHandler = std::function<void(OutputCondition)>;

    virtual ~AudioOutput() = default;

    // Called on the window's thread once the source is exhausted and the last of it has been
    // heard: the end of a play is the output's to tell, since only it knows what was heard.
    // Not called after stop(). The handler may stop the output but must not destroy it.
    void setFinishedHandler(FinishedHandler handler) { m_finished = std::move(handler); }

    // Called on the window's thread when the volume of the output's sound changed other than
    // through setVolume (a desktop's mixer moved it, or the server told it for the first time).
    void setVolumeHandler(VolumeHandler handler) { m_volumeChanged = std::move(handler); }

    // Called on the window's thread when the output begins to play silently, or aloud again.
    void setConditionHandler(ConditionHandler handler) { m_conditionChanged = std::move(handler); }

    // Begins pulling from `source`, which outlives the output's use of it. False when no
    // device can be had; the caller may then try another output.
    virtual bool start(PcmSource &source) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    // Bytes of PCM actually heard since start: what was pulled less what still waits in the
    // device's buffers. This is what the position shown to the user is based on.
    virtual std::int64_t playedBytes() const = 0;
    // The loudness of what it plays, from 0 (silent) to 1 (as recorded) on the sound server's
    // scale, kept for the plays to come. An output that makes no sound has none and ignores it.
    virtual void setVolume([[maybe_unused]] double volume) {}

protected:
    void reportFinished()
    {
        if (m_finished)
            m_finished();
    }
    void reportVolume(double volume)
    {
        if (m_volumeChanged)
            m_volumeChanged(volume);
    }
    void reportCondition(OutputCondition condition)
    {
        if (m_conditionChanged)
            m_conditionChanged(condition);
    }

private:
    FinishedHandler m_finished;
    VolumeHandler m_volumeChanged;
    ConditionHandler m_conditionChanged;
};

using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

}  // namespace rondalin
