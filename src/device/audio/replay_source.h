// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <span>
#include <vector>

#include "device/audio/audio_output.h"

namespace rondalin {

// The source of a play as the outputs see it: what an output had pulled but not played when
// it went away, played again first, then the rest of the real source. Lets a play go on from
// what was heard when one output hands over to another. Same single consumer as the source.
class ReplaySource : public PcmSource {
public:
    // Starts a play of `source`, with nothing to play again.
    void reset(PcmSource &source);
    // Plays `bytes` again before anything not yet pulled.
    void rewind(std::vector<std::byte> bytes);

    std::size_t pull(std::span<std::byte> out) override;
    bool exhausted() const override;

private:
    PcmSource *m_source = nullptr;
    std::deque<std::byte> m_again;
};

}  // namespace rondalin
