#pragma once

namespace rondalin {

// The most tracks a CD can number (1 to 99), and so the most the player lists.
constexpr int kMaxTracks = 99;

}  // namespace rondalin
