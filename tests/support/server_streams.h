// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct pa_context;
struct pa_operation;

namespace rondalin::testing {

struct SinkInputListing;

// Asks the sound server that PULSE_SERVER names, through its own introspection, about the
// playback streams (sink inputs) it holds for a process: what a program's stream count looks
// like from the server's side. Blocks the calling thread for the server's answers, so that
// nothing of the program under test runs meanwhile (a test's own thread, a benchmark's).
class ServerStreams {
public:
    // Connects; connected() is false when the server did not answer within `timeout`.
    explicit ServerStreams(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    ~ServerStreams();

    ServerStreams(const ServerStreams &) = delete;
    ServerStreams &operator=(const ServerStreams &) = delete;

    bool connected() const { return m_connected; }

    // The server's sink inputs of process `pid`; nullopt when the server did not answer.
    std::optional<int> countOf(std::int64_t pid);
    // The server's sink inputs of process `pid` by their indices, lowest first. The server
    // numbers every new stream one above the last, so they also count the streams made in
    // between. nullopt when the server did not answer.
    std::optional<std::vector<int>> indicesOf(std::int64_t pid);
    // Kills every sink input of `pid`, as `pactl kill-sink-input` does: their streams fail.
    // The count killed, or nullopt.
    std::optional<int> killAllOf(std::int64_t pid);

    // The volume of each sink input of `pid` (the loudest channel's, as pa_volume_t counts
    // it), lowest index first; nullopt when the server did not answer.
    std::optional<std::vector<std::uint32_t>> volumesOf(std::int64_t pid);
    // Sets every channel of every sink input of `pid` to `volume`, as
    // `pactl set-sink-input-volume` does, from this connection: a desktop's mixer moving the
    // program's slider. The count set, or nullopt.
    std::optional<int> setVolumeOfAll(std::int64_t pid, std::uint32_t volume);

    // Polls countOf() until it is `expected` and still is a moment later (streams being let
    // go leave the server a little after their play ends); the last count seen otherwise.
    // `wait` passes the time between looks: a test that needs its event loop to run spins it.
    using Wait = std::function<void(std::chrono::milliseconds)>;
    std::optional<int> settleAt(std::int64_t pid, int expected, const Wait &wait,
                                std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    struct Connection;
    bool runUntil(const bool &done, std::chrono::milliseconds timeout);
    std::optional<SinkInputListing> listing(std::int64_t pid);
    using Request = std::function<pa_operation *(pa_context *, void (*)(pa_context *, int, void *), void *)>;
    std::optional<bool> succeeds(const Request &request);

    std::unique_ptr<Connection> m_connection;
    bool m_connected = false;
};

// This process's id, for the calls above.
std::int64_t ourPid();

}  // namespace rondalin::testing
