// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <QObject>

#include "device/audio/audio_output.h"
#include "device/audio/heard_clock.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_time_event;
struct pa_mainloop_api;
struct timeval;

namespace rondalin {

// Plays into the sound server through its own client library (libpulse), on libpulse's
// threaded mainloop: one connection for the output's life and a fresh stream for every
// start, so a new play never inherits the last one's buffer, indices or prebuffering.
//
// The window's thread never waits for the server: the connection is made on libpulse's
// thread and its outcome comes back through queued calls; a play started before the server
// has answered holds (nothing heard, nothing pulled) until it has. A play's stream is let go
// in whatever state its play ends, once the server allows it.
//
// The stream is fed from its write callback on libpulse's thread, pulling from the source
// there (a PcmSource is single-consumer and safe against its producer). The buffer is large
// and the server asks for a second at a time, so the client wakes about once a second while
// playing. The connection's and the play's states, the stream and what was heard are shared
// under the mainloop's lock; the calls libpulse's thread leaves for the window's thread wait
// in a queue under a mutex of their own (m_deliveryMutex).
//
// The volume is that of our stream on the server (its sink input), so that the desktop's
// mixer and the player move the same slider. The last one known is kept here, updated from
// the server's answers and its reports of changes to the stream, and every new stream is
// made at it; setting it never waits for the server.
class PulseAudioOutput : public AudioOutput {
public:
    // Asked of the server: about 4 s buffered, refilled a second at a time, playback held
    // until 2.5 s are in (or for at most 0.4 s once the source has given anything, so that a
    // drive that only just keeps up is heard without waiting seconds for it). A sink that
    // nothing else holds to a short latency runs at its longest, 2 s, and takes that much of
    // its input at once: a stream started (or started again after running dry) on less is
    // emptied by the sink's first take, runs dry again at once, and PulseAudio's null sink
    // then rewinds and takes it again in a loop that eats the stream faster than it plays and
    // delivers silence. A target of only twice the request leaves the sink no latency of its
    // own and it spins.
    static constexpr std::int64_t kTargetBytes = 4 * kAudioBytesPerSecond;
    static constexpr std::int64_t kRequestBytes = kAudioBytesPerSecond;
    static constexpr std::int64_t kPrebufferBytes = kAudioBytesPerSecond * 5 / 2;
    // How long a server has to answer a connection before it counts as not there.
    static constexpr std::chrono::milliseconds kConnectTimeout{2000};

    using FailedHandler = std::function<void()>;
    using ConnectedHandler = std::function<void()>;

    ~PulseAudioOutput() override;

    PulseAudioOutput(const PulseAudioOutput &) = delete;
    PulseAudioOutput &operator=(const PulseAudioOutput &) = delete;

    enum class Spawn { Allowed, Never };
    // Begins connecting, on libpulse's thread, to the sound server the environment names and
    // returns at once; nullptr only when libpulse cannot be set up at all. A server that does
    // not answer within `timeout` counts as failed. A probe asks with Spawn::Never, so that it
    // never starts a server itself.
    static std::unique_ptr<PulseAudioOutput> connect(Spawn spawn = Spawn::Allowed,
                                                     std::chrono::milliseconds timeout = kConnectTimeout);

    // Called on the window's thread once the server has answered the connection.
    void setConnectedHandler(ConnectedHandler handler) { m_connectedHandler = std::move(handler); }
    // Called on the window's thread once the connection could not be made or has failed, or
    // the stream has (the server went away). The output plays nothing more; unheardBytes() tells
    // what it had not yet played. Not called when a start() or stop() came between the
    // failure and the call: hasFailed() tells of it then.
    void setFailedHandler(FailedHandler handler) { m_failedHandler = std::move(handler); }
    bool isConnected() const;
    bool hasFailed() const;

    // Starts a play; before the server has answered, the play waits for it. False once the
    // output has failed.
    bool start(PcmSource &source) override;
    void pause() override;
    void resume() override;
    void stop() override;
    std::int64_t playedBytes() const override;
    // On the server's own scale, the one its mixer shows: 0.5 is 50 % (and 1.0 is 100 %, the
    // server's unamplified level). Clamped to [0, 1]. What the server tells for the stream is
    // told on the same scale, more than 1.0 when the mixer amplifies it.
    void setVolume(double volume) override;

    // Bytes pulled from the source but not heard: after a failure, how far the source is wound
    // back for the output that goes on with the play. Nothing of it is kept here: the source
    // gives it again (PcmSource::rewind).
    std::int64_t unheardBytes() const;
    // Whether a play stands that pulls, or will pull, from its source; never after stop().
    // A source is wound back only while no output pulls from it.
    bool pullsFromSource() const;

private:
    PulseAudioOutput();
    bool open(Spawn spawn, std::chrono::milliseconds timeout);

    // All of these run on libpulse's thread with the lock held.
    static void onConnectNow(pa_mainloop_api *api, void *self);
    static void onConnectDeadline(pa_mainloop_api *api, pa_time_event *event, const struct timeval *tv, void *self);
    static void onContextState(pa_context *context, void *self);
    static void onClosingStreamState(pa_stream *stream, void *self);
    static void onStreamState(pa_stream *stream, void *self);
    static void onWrite(pa_stream *stream, std::size_t bytes, void *self);
    static void onUnderflow(pa_stream *stream, void *self);
    static void onStarted(pa_stream *stream, void *self);
    static void onDrained(pa_stream *stream, int success, void *self);
    static void onTiming(pa_stream *stream, int success, void *self);
    static void onTimer(pa_mainloop_api *api, pa_time_event *event, const struct timeval *tv, void *self);
    void fill();
    void startIfTheSourceIsSlow(bool gave);
    void writeFrames(std::size_t wanted);
    // What the one timer stands for: nothing, a look again at a source that ran short, or a
    // watch for the server's requests that fills the stream itself should they stop.
    enum class TimerRole { Off, LookAgain, WatchRequests };
    void armTimer(std::chrono::microseconds delay, TimerRole role = TimerRole::LookAgain);
    void disarmTimer();
    void checkEnd();
    void askTiming();
    void markDry();
    void anchorOnTiming();
    void fail();
    // The stream is ready and the connection stands: the server may be asked and written to.
    bool usable() const;
    std::int64_t heardLocked() const;
    bool openStream();
    void closeStream();
    void letGo(pa_stream *stream);
    void forget(pa_stream *stream);
    void applyVolume();
    void askVolume();
    void onStreamChanged(std::uint32_t index);
    void takeServerVolume(std::uint32_t index, std::uint32_t volume);

    // Posts `what` to the window's thread. Bound to the play: dropped if the play under way
    // when it was posted is over by then.
    enum class Bound { ToPlay, ToOutput };
    void post(void (PulseAudioOutput::*what)(), Bound bound = Bound::ToPlay);
    void deliverWaiting();
    void deliverFinished();
    void deliverFailed();
    void deliverConnected();
    void deliverVolume();

    pa_threaded_mainloop *m_mainloop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    pa_time_event *m_timer = nullptr;
    pa_time_event *m_deadline = nullptr;  // for the server's answer to the connection
    TimerRole m_timerRole = TimerRole::Off;
    bool m_toldOfSilentServer = false;  // logged once for the output's life
    // Lives on the window's thread: where the finished and failed handlers are called.
    class Receiver;
    std::unique_ptr<Receiver> m_receiver;
    // Calls posted by libpulse's thread, waiting for the window's thread.
    struct Delivery {
        void (PulseAudioOutput::*what)();
        Bound bound;
        std::uint64_t play;
    };
    std::mutex m_deliveryMutex;
    std::vector<Delivery> m_deliveries;
    FailedHandler m_failedHandler;
    ConnectedHandler m_connectedHandler;
    Spawn m_spawn = Spawn::Allowed;

    // Shared with libpulse's thread, under the mainloop's lock.
    // Streams of plays that are over, waiting for the server's answer to their creation
    // before they can be disconnected. Each holds our reference.
    std::vector<pa_stream *> m_closing;
    // The connection, made once for the output's life.
    enum class Connection {
        Connecting,   // begun, not answered yet
        Connected,    // the server answered
        Failed,       // it could not be made, or it or the stream broke: nothing more plays
        ClosingDown,  // the output is being destroyed: no connection is begun, no failure told
    };
    Connection m_connection = Connection::Connecting;
    // The play under way and its stream (m_stream from Creating on).
    enum class Play {
        None,      // no play: nothing is pulled
        Waiting,   // started before the server answered; its stream is opened once it has
        Creating,  // the server is making its stream
        Pulling,   // the stream is ready and pulls from the source as the server asks
        Draining,  // all of the source is written; the server is asked to take the rest
        Drained,   // the server has taken the last of it, heard a latency later
    };
    Play m_playState = Play::None;
    bool m_paused = false;        // in any state of a play: corked once the stream is ready
    PcmSource *m_source = nullptr;  // the play's, from start() to stop()
    std::uint64_t m_play = 0;     // counts starts and stops: a post from an older play is dropped
    std::int64_t m_written = 0;   // bytes written to the stream in this play
    mutable HeardClock m_clock;   // what was heard of this play, from the server's figures
    // The server holds the stream back (at its start, or after it ran dry) until it has
    // kPrebufferBytes; the first write since came at m_heldSince (steady-clock ns, 0 before).
    bool m_held = false;
    std::int64_t m_heldSince = 0;
    std::vector<std::byte> m_carry;      // a frame's start pulled but not yet written
    // The volume last set or heard from the server, as it counts it (pa_volume_t); none is
    // asked of a new stream until one is known, so that the server's own choice for us stands.
    std::optional<std::uint32_t> m_volume;
    std::optional<std::uint32_t> m_streamMadeWith;  // the volume the stream was asked to start at
    // Our changes of the stream's volume not yet answered: what the server says meanwhile
    // may be older than them, and a newer report follows each.
    int m_volumeSetsInFlight = 0;
};

}  // namespace rondalin
