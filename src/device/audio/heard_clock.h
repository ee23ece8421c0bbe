// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace rondalin {

// What the sound server said of a stream in one timing reply.
struct ServerTiming {
    std::int64_t taken = 0;        // bytes its sink had taken from the stream (the read index)
    std::int64_t sinkLatencyNs = 0;    // how long the sink still held them back
    std::int64_t transportNs = 0;      // how long the reply took to come
    bool playing = false;              // the sink was taking from the stream, not held back
};

// How much of a play's stream has been heard, counted from the server's last timing reply:
// what its sink had taken, less what the sink still held, plus the time since at the pace of
// play. It never passes what the sink had taken unless the stream was playing then (the sink
// goes on taking what was written), never passes what was written, and never goes back.
// Until the first reply, and while the stream is held back, paused or dry, it stands.
//
// Times are steady-clock nanoseconds given by the caller, so that it runs from a table without
// a server; the output keeps one for each play, under its lock.
class HeardClock {
public:
    // A new play: nothing heard, no figures yet.
    void restart(std::int64_t now);

    // What was heard as last counted.
    std::int64_t heard() const { return m_heard; }
    // Counts on to `now` with `written` bytes in the stream so far, and returns it.
    std::int64_t count(std::int64_t now, std::int64_t written);

    // Takes the figures of a reply that came at `now`. Counting before and after is the
    // caller's: what the old figures counted up to now stands.
    void anchor(std::int64_t now, const ServerTiming &timing);
    // The sink took all that was written: from here only what it still holds is heard.
    void markDry(std::int64_t written);
    // Paused: the count stands, and goes on from the server's next reply.
    void pause();
    // The server can no longer be asked: the last count is carried on to `now` at the pace
    // of play, as far as `written`, if it was moving, and stands from then on.
    void carryForward(std::int64_t now, std::int64_t written);

    // Whether the figures are worth asking again at `now`: none yet, a stream not playing at
    // the last reply, or a reply older than `refreshNs`.
    bool wantsTiming(std::int64_t now, std::int64_t refreshNs) const;

private:
    struct Anchor {
        bool valid = false;
        bool playing = false;
        std::int64_t at = 0;
        std::int64_t taken = 0;
        std::int64_t heard = 0;  // bytes heard at `at`
    };
    Anchor m_anchor;
    std::int64_t m_heard = 0;
    std::int64_t m_heardAt = 0;  // when m_heard was counted, for a failure
    bool m_moving = false;       // whether m_heard was advancing then
};

}  // namespace rondalin
