// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/server_streams.h"

#include <algorithm>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/volume.h>

namespace rondalin::testing {

// Either pointer stays null when the constructor gives up early, so the destructor checks both.
struct ServerStreams::Connection {
    pa_mainloop *mainloop = nullptr;
    pa_context *context = nullptr;
};

// What one listing of the sink inputs gathers.
struct SinkInputListing {
    std::int64_t pid = 0;
    std::vector<std::uint32_t> ours;
    // The full per-channel volume is kept, because setVolumeOfAll() needs the stream's channel
    // count.
    std::vector<std::pair<std::uint32_t, pa_cvolume>> volumes;  // of `ours`, by index
    bool done = false;
    bool failed = false;
};

namespace {

// Called once for each sink input with `eol` 0, then a last time with `eol` positive at the end of
// the list or negative on an error. That last call carries no stream, so `info` must not be read
// before the check.
void onSinkInput(pa_context *, const pa_sink_input_info *info, int eol, void *userdata)
{
    auto *listing = static_cast<SinkInputListing *>(userdata);
    if (eol != 0) {
        listing->failed = eol < 0;
        listing->done = true;
        return;
    }
    // The process id is a text property of the stream; a stream without one is passed over.
    const char *pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
    if (pid && std::strtoll(pid, nullptr, 10) == listing->pid) {
        listing->ours.push_back(info->index);
        listing->volumes.emplace_back(info->index, info->volume);
    }
}

// `run` must take the flag by reference: the callback sets listing.done while `run` is turning the
// mainloop.
std::optional<SinkInputListing> listOf(pa_context *context, std::int64_t pid, const std::function<bool(const bool &)> &run)
{
    SinkInputListing listing;
    listing.pid = pid;
    pa_operation *op = pa_context_get_sink_input_info_list(context, &onSinkInput, &listing);
    if (!op)
        return std::nullopt;
    const bool answered = run(listing.done);
    // The callback holds a pointer to the local `listing`. Cancelling keeps a late answer from
    // writing to it after this function has returned.
    if (!answered)
        pa_operation_cancel(op);
    pa_operation_unref(op);
    if (!answered || listing.failed)
        return std::nullopt;
    return listing;
}

}  // namespace

std::int64_t ourPid()
{
    return std::int64_t(::getpid());
}

ServerStreams::ServerStreams(std::chrono::milliseconds timeout) : m_connection(std::make_unique<Connection>())
{
    m_connection->mainloop = pa_mainloop_new();
    if (!m_connection->mainloop)
        return;
    m_connection->context = pa_context_new(pa_mainloop_get_api(m_connection->mainloop), "rondalin-test-introspection");
    // With PA_CONTEXT_NOAUTOSPAWN the library does not start a server of its own when none is
    // running, so a test sees that its server is gone.
    if (!m_connection->context || pa_context_connect(m_connection->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return;
    bool ready = false;
    pa_context_set_state_callback(
            m_connection->context,
            [](pa_context *context, void *userdata) {
                // A failed or terminated context ends the wait as well, so a refused connection
                // need not use up the timeout.
                const pa_context_state_t state = pa_context_get_state(context);
                if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state))
                    *static_cast<bool *>(userdata) = true;
            },
            &ready);
    runUntil(ready, timeout);
    // The callback points at the local `ready`, and the disconnect in the destructor changes the
    // state again, so it has to be removed before this returns.
    pa_context_set_state_callback(m_connection->context, nullptr, nullptr);
    // `ready` says only that the wait is over; the state tells whether it ended in a connection.
    m_connected = pa_context_get_state(m_connection->context) == PA_CONTEXT_READY;
}

ServerStreams::~ServerStreams()
{
    // The context runs on the mainloop's API, so it is let go before the mainloop is freed.
    if (m_connection->context) {
        pa_context_disconnect(m_connection->context);
        pa_context_unref(m_connection->context);
    }
    if (m_connection->mainloop)
        pa_mainloop_free(m_connection->mainloop);
}

// `done` is changed by callbacks that run inside pa_mainloop_iterate() on this same thread, so a
// plain bool is enough. A flag already set returns true without turning the loop.
bool ServerStreams::runUntil(const bool &done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Without blocking, so that the deadline holds for a server that never answers.
        if (pa_mainloop_iterate(m_connection->mainloop, 0, nullptr) < 0)
            return false;
        // The short sleep keeps the non-blocking loop from using a whole core, and is left out
        // once the answer is there.
        if (!done)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

// The sink inputs of `pid` as the server lists them now; nullopt when it did not answer.
std::optional<SinkInputListing> ServerStreams::listing(std::int64_t pid)
{
    if (!m_connected)
        return std::nullopt;
    return listOf(m_connection->context, pid, [&](const bool &done) { return runUntil(done, std::chrono::seconds(5)); });
}

// Sends one request whose answer is success or failure and waits for it; nullopt when the
// server did not answer.
std::optional<bool> ServerStreams::succeeds(const Request &request)
{
    // Two flags keep a refusal apart from silence: a server that says no gives false, one that
    // says nothing gives nullopt.
    struct Answer {
        bool done = false;
        bool success = false;
    } answer;
    pa_operation *op = request(
            m_connection->context,
            [](pa_context *, int success, void *userdata) {
                auto *a = static_cast<Answer *>(userdata);
                a->success = success != 0;
                a->done = true;
            },
            &answer);
    if (!op)
        return std::nullopt;
    const bool answered = runUntil(answer.done, std::chrono::seconds(5));
    // As in listOf(), `answer` is a local that a late callback must not reach.
    if (!answered)
        pa_operation_cancel(op);
    pa_operation_unref(op);
    if (!answered)
        return std::nullopt;
    return answer.success;
}

std::optional<int> ServerStreams::countOf(std::int64_t pid)
{
    const auto ours = listing(pid);
    if (!ours)
        return std::nullopt;
    return int(ours->ours.size());
}

std::optional<std::vector<int>> ServerStreams::indicesOf(std::int64_t pid)
{
    const auto ours = listing(pid);
    if (!ours)
        return std::nullopt;
    std::vector<int> indices(ours->ours.begin(), ours->ours.end());
    std::sort(indices.begin(), indices.end());
    return indices;
}

std::optional<int> ServerStreams::killAllOf(std::int64_t pid)
{
    const auto ours = listing(pid);
    if (!ours)
        return std::nullopt;
    int killed = 0;
    for (const std::uint32_t index : ours->ours) {
        const auto done = succeeds([index](pa_context *context, pa_context_success_cb_t answer, void *userdata) {
            return pa_context_kill_sink_input(context, index, answer, userdata);
        });
        // Silence ends the whole call, though streams handled before it are already killed. A
        // refusal is only left out of the count: of three streams listed, one that has since ended
        // gives 2.
        if (!done)
            return std::nullopt;
        if (*done)
            ++killed;
    }
    return killed;
}

std::optional<std::vector<std::uint32_t>> ServerStreams::volumesOf(std::int64_t pid)
{
    auto ours = listing(pid);
    if (!ours)
        return std::nullopt;
    // Sorted by index, so that the entries follow the order indicesOf() gives.
    std::sort(ours->volumes.begin(), ours->volumes.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<std::uint32_t> volumes;
    for (const auto &[index, volume] : ours->volumes)
        volumes.push_back(pa_cvolume_max(&volume));
    return volumes;
}

std::optional<int> ServerStreams::setVolumeOfAll(std::int64_t pid, std::uint32_t volume)
{
    const auto ours = listing(pid);
    if (!ours)
        return std::nullopt;
    int set = 0;
    for (const auto &entry : ours->volumes) {
        // Named apart from the binding: clang 14 cannot capture a structured binding.
        const auto index = entry.first;
        const pa_cvolume &channels = entry.second;
        pa_cvolume wanted = channels;
        pa_cvolume_set(&wanted, channels.channels, volume);
        const auto done = succeeds([index, &wanted](pa_context *context, pa_context_success_cb_t answer, void *userdata) {
            return pa_context_set_sink_input_volume(context, index, &wanted, answer, userdata);
        });
        if (!done)
            return std::nullopt;
        if (*done)
            ++set;
    }
    return set;
}

// Looks of 1, 0, 0, 0 with 0 expected return at the fourth; another count or a missing answer in
// between starts the run again. The deadline is checked after the count, so even a zero timeout
// takes one look. The value returned at the deadline need not be the expected one, so callers have
// to compare it.
std::optional<int> ServerStreams::settleAt(std::int64_t pid, int expected, const Wait &wait, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<int> last;
    int steady = 0;
    for (;;) {
        last = countOf(pid);
        steady = last == expected ? steady + 1 : 0;
        // Seen three times in a row, 50 ms apart.
        if (steady >= 3 || std::chrono::steady_clock::now() >= deadline)
            return last;
        wait(std::chrono::milliseconds(50));
    }
}

}  // namespace rondalin::testing
