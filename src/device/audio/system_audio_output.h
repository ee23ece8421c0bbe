#pragma once

#include <cstdint>
#include <memory>

#include "device/audio/audio_output.h"

namespace rondalin {

// The player's output: the system's sound device when there is one, else a silent clock so
// that the player still plays. The choice is made on every start; Qt itself looks for the
// sound server once, when the process first asks for a device.
class SystemAudioOutput : public AudioOutput {
public:
    bool start(PcmSource &source) override;
    void pause() override;
    void resume() override;
    void stop() override;
    std::int64_t playedBytes() const override;

    // True while the silent clock stands in for a device.
    bool isSilent() const { return m_silent; }

private:
    std::unique_ptr<AudioOutput> m_output;
    bool m_silent = false;
};

// The default AudioOutputFactory of the player.
std::unique_ptr<AudioOutput> makeSystemAudioOutput();

}  // namespace rondalin
