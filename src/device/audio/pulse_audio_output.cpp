// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/audio/pulse_audio_output.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>

namespace rondalin {

namespace {

constexpr const char *kName = "Rondalin";

std::int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// How long `bytes` of PCM play.
std::chrono::microseconds playTime(std::int64_t bytes)
{
    return std::chrono::microseconds(bytes * 1'000'000 / kAudioBytesPerSecond);
}

// A source that ran short of what the server asked for is asked again: soon while the stream
// is low, not yet started or ran dry, and less often the more it holds. However much it seems
// to hold, the look again is never skipped: the server does not ask twice for what it asked
// once, and what it holds is judged from the server's last figures, which are old when this
// process was not scheduled for a while.
constexpr std::int64_t kLowWaterBytes = kAudioBytesPerSecond * 3 / 10;
constexpr std::int64_t kComfortBytes = kAudioBytesPerSecond * 3 / 2;
constexpr std::chrono::microseconds kFirstRetry{2'000};
constexpr std::chrono::microseconds kHurriedRetry{10'000};
constexpr std::chrono::microseconds kEasyRetry{100'000};
constexpr std::chrono::microseconds kRelaxedRetry{250'000};
// A request answered in full arms this instead: the server asks every second or two while
// playing, so each request pushes it on and it never fires. Should the requests stop coming
// while the play stands, it looks at the stream itself.
constexpr std::chrono::microseconds kRequestWatch{3'000'000};
// How long the server may hold a stream back for more once the source has given something.
constexpr std::chrono::microseconds kHoldAtMost{400'000};
// What was heard is counted on from the server's figures by the clock, so they are asked for
// again after a write only once they are this old, or while they tell of a stream not yet
// playing: a round trip to the server for every request would double the wake-ups of both.
// A start, a resume and a stream that ran dry ask at once.
constexpr std::chrono::nanoseconds kTimingRefresh{std::chrono::seconds(5)};

// The mainloop's lock for a scope, taken from the window's thread.
class Locked {
public:
    explicit Locked(pa_threaded_mainloop *mainloop) : m_mainloop(mainloop) { pa_threaded_mainloop_lock(m_mainloop); }
    ~Locked() { pa_threaded_mainloop_unlock(m_mainloop); }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

private:
    pa_threaded_mainloop *m_mainloop;
};

struct ProplistDeleter {
    void operator()(pa_proplist *p) const { pa_proplist_free(p); }
};

// The names the server shows for us: the program, its icon, and what it plays.
std::unique_ptr<pa_proplist, ProplistDeleter> ourProperties()
{
    std::unique_ptr<pa_proplist, ProplistDeleter> props(pa_proplist_new());
    pa_proplist_sets(props.get(), PA_PROP_APPLICATION_NAME, kName);
    pa_proplist_sets(props.get(), PA_PROP_APPLICATION_ID, "rondalin");
    pa_proplist_sets(props.get(), PA_PROP_APPLICATION_ICON_NAME, "rondalin");
    pa_proplist_sets(props.get(), PA_PROP_MEDIA_ROLE, "music");
    return props;
}

void dropOperation(pa_operation *op)
{
    if (op)
        pa_operation_unref(op);
}

// Wakes the window's thread for the calls waiting in PulseAudioOutput::m_deliveries.
QEvent::Type deliveryEventType()
{
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
}

}  // namespace

// Lives on the window's thread and runs the calls libpulse's thread left for it. The calls
// themselves pass through the output's own mutex, not through the event: that way the
// hand-over is ordered in code that ThreadSanitizer sees, and libpulse's thread keeps no
// share in anything the window's thread frees.
class PulseAudioOutput::Receiver : public QObject {
public:
    explicit Receiver(PulseAudioOutput &output) : m_output(output) {}

protected:
    void customEvent(QEvent *) override { m_output.deliverWaiting(); }

private:
    PulseAudioOutput &m_output;
};

PulseAudioOutput::PulseAudioOutput() : m_receiver(std::make_unique<Receiver>(*this)) {}

PulseAudioOutput::~PulseAudioOutput()
{
    if (!m_mainloop)
        return;
    {
        Locked lock(m_mainloop);
        m_connection = Connection::ClosingDown;
        closeStream();
        pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_mainloop);
        if (m_timer) {
            api->time_free(m_timer);
            m_timer = nullptr;
        }
        if (m_deadline) {
            api->time_free(m_deadline);
            m_deadline = nullptr;
        }
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            // Ends every stream still on the connection, those waiting to be let go too: they
            // fail, and their state callback drops them.
            pa_context_disconnect(m_context);
        }
        for (pa_stream *stream : m_closing) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
        }
        m_closing.clear();
    }
    pa_threaded_mainloop_stop(m_mainloop);
    if (m_context)
        pa_context_unref(m_context);
    pa_threaded_mainloop_free(m_mainloop);
}

std::unique_ptr<PulseAudioOutput> PulseAudioOutput::connect(Spawn spawn, std::chrono::milliseconds timeout)
{
    std::unique_ptr<PulseAudioOutput> output(new PulseAudioOutput);
    if (!output->open(spawn, timeout))
        return nullptr;
    return output;
}

bool PulseAudioOutput::open(Spawn spawn, std::chrono::milliseconds timeout)
{
    m_mainloop = pa_threaded_mainloop_new();
    if (!m_mainloop)
        return false;
    pa_threaded_mainloop_set_name(m_mainloop, "rondalin-pulse");
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_mainloop);
    m_context = pa_context_new_with_proplist(api, kName, ourProperties().get());
    if (!m_context)
        return false;
    pa_context_set_state_callback(m_context, &PulseAudioOutput::onContextState, this);
    m_spawn = spawn;
    // Set up before libpulse's thread runs, so nothing here races it. The connection itself
    // is begun on that thread: finding a server can mean resolving a name or starting one.
    pa_mainloop_api_once(api, &PulseAudioOutput::onConnectNow, this);
    // A server that takes the connection but never answers counts as none.
    m_deadline = pa_context_rttime_new(m_context, pa_rtclock_now() + pa_usec_t(timeout.count()) * PA_USEC_PER_MSEC,
                                       &PulseAudioOutput::onConnectDeadline, this);
    return pa_threaded_mainloop_start(m_mainloop) >= 0;
}

void PulseAudioOutput::onConnectNow(pa_mainloop_api *, void *self)
{
    auto *out = static_cast<PulseAudioOutput *>(self);
    if (out->m_connection != Connection::Connecting)
        return;
    const auto flags = out->m_spawn == Spawn::Never ? PA_CONTEXT_NOAUTOSPAWN : PA_CONTEXT_NOFLAGS;
    if (pa_context_connect(out->m_context, nullptr, flags, nullptr) < 0)
        out->fail();
}

void PulseAudioOutput::onConnectDeadline(pa_mainloop_api *api, pa_time_event *event, const struct timeval *, void *self)
{
    auto *out = static_cast<PulseAudioOutput *>(self);
    api->time_free(event);
    out->m_deadline = nullptr;
    if (out->m_connection != Connection::Connecting)
        return;
    out->fail();
    // Calls onContextState, which finds the output failed already.
    pa_context_disconnect(out->m_context);
}

bool PulseAudioOutput::isConnected() const
{
    Locked lock(m_mainloop);
    return m_connection == Connection::Connected;
}

bool PulseAudioOutput::hasFailed() const
{
    Locked lock(m_mainloop);
    return m_connection == Connection::Failed;
}

bool PulseAudioOutput::pullsFromSource() const
{
    Locked lock(m_mainloop);
    return m_playState == Play::Waiting || m_playState == Play::Creating || m_playState == Play::Pulling;
}

bool PulseAudioOutput::usable() const
{
    const bool streamReady = m_playState == Play::Pulling || m_playState == Play::Draining || m_playState == Play::Drained;
    return streamReady && m_connection != Connection::Failed;
}

bool PulseAudioOutput::start(PcmSource &source)
{
    Locked lock(m_mainloop);
    closeStream();
    ++m_play;
    m_source = nullptr;
    m_playState = Play::None;
    if (m_connection == Connection::Failed)
        return false;

    m_written = 0;
    m_clock.restart(steadyNs());
    m_paused = false;
    m_held = true;
    m_heldSince = 0;
    m_carry.clear();
    m_source = &source;
    m_playState = Play::Waiting;
    // Before the server has answered the play holds: its stream is opened once it has.
    if (m_connection != Connection::Connected)
        return true;
    if (!openStream()) {
        m_source = nullptr;
        m_playState = Play::None;
        return false;
    }
    return true;
}

bool PulseAudioOutput::openStream()
{
    const pa_sample_spec format{PA_SAMPLE_S16LE, kSampleRate, kChannels};
    m_stream = pa_stream_new_with_proplist(m_context, kName, &format, nullptr, ourProperties().get());
    if (!m_stream)
        return false;
    pa_stream_set_state_callback(m_stream, &PulseAudioOutput::onStreamState, this);
    pa_stream_set_write_callback(m_stream, &PulseAudioOutput::onWrite, this);
    pa_stream_set_underflow_callback(m_stream, &PulseAudioOutput::onUnderflow, this);
    pa_stream_set_started_callback(m_stream, &PulseAudioOutput::onStarted, this);

    pa_buffer_attr attr{};
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(kTargetBytes);
    attr.prebuf = std::uint32_t(kPrebufferBytes);
    attr.minreq = std::uint32_t(kRequestBytes);
    attr.fragsize = std::uint32_t(-1);
    // Timing is asked for when it matters (a refill, a start, an underrun) instead of the
    // library's ten times a second, and counted on from the server's own figures (see
    // heardLocked), not from the library's interpolation.
    const auto flags = PA_STREAM_NOFLAGS;
    // A new play keeps the volume of the last. The first of a run asks for none, so that the
    // server gives it the volume it remembers for us from the last run (module-stream-restore
    // keeps it, as for every program), not a volume of our own.
    pa_cvolume volume{};
    m_streamMadeWith = m_volume;
    if (m_volume)
        pa_cvolume_set(&volume, kChannels, *m_volume);
    if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, m_volume ? &volume : nullptr, nullptr) < 0) {
        closeStream();
        return false;
    }
    m_playState = Play::Creating;
    // Not waited for: the server takes several milliseconds to set the stream up, time in
    // which the caller starts its reader. A stream the server refuses reports a failure.
    return true;
}

void PulseAudioOutput::pause()
{
    Locked lock(m_mainloop);
    if (m_playState == Play::None || m_paused || m_connection == Connection::Failed)
        return;
    if (!usable()) {
        m_paused = true;  // corked once ready
        return;
    }
    // The figure stands from here; the server's own view of a corked stream is read again
    // on resume, when it is counted again from the server's figures.
    heardLocked();
    m_paused = true;
    m_clock.pause();
    disarmTimer();
    dropOperation(pa_stream_cork(m_stream, 1, nullptr, nullptr));
}

void PulseAudioOutput::resume()
{
    Locked lock(m_mainloop);
    if (m_playState == Play::None || !m_paused || m_connection == Connection::Failed)
        return;
    m_paused = false;
    if (!usable())
        return;
    dropOperation(pa_stream_cork(
            m_stream, 0,
            [](pa_stream *stream, int, void *self) {
                auto *out = static_cast<PulseAudioOutput *>(self);
                if (stream == out->m_stream)
                    out->askTiming();
            },
            this));
    // Paused after the server had taken the last of it: the end is still to be told.
    if (m_playState == Play::Drained)
        checkEnd();
    else
        fill();
}

void PulseAudioOutput::stop()
{
    Locked lock(m_mainloop);
    heardLocked();
    closeStream();
    ++m_play;
    m_source = nullptr;
    m_playState = Play::None;
}

std::int64_t PulseAudioOutput::playedBytes() const
{
    Locked lock(m_mainloop);
    return heardLocked();
}

void PulseAudioOutput::setVolume(double volume)
{
    if (std::isnan(volume))
        return;
    volume = std::clamp(volume, 0.0, 1.0);
    Locked lock(m_mainloop);
    m_volume = static_cast<std::uint32_t>(std::lround(volume * PA_VOLUME_NORM));
    applyVolume();
}

// Sets the stream's volume on the server, all channels alike; its answer is not waited for.
void PulseAudioOutput::applyVolume()
{
    if (!usable() || !m_volume)
        return;
    pa_cvolume volume{};
    pa_cvolume_set(&volume, kChannels, *m_volume);
    pa_operation *op = pa_context_set_sink_input_volume(
            m_context, pa_stream_get_index(m_stream), &volume,
            [](pa_context *, int, void *self) { --static_cast<PulseAudioOutput *>(self)->m_volumeSetsInFlight; }, this);
    if (!op)
        return;
    ++m_volumeSetsInFlight;
    pa_operation_unref(op);
}

// Asks the server for the stream's volume as it stands.
void PulseAudioOutput::askVolume()
{
    if (!usable())
        return;
    dropOperation(pa_context_get_sink_input_info(
            m_context, pa_stream_get_index(m_stream),
            [](pa_context *, const pa_sink_input_info *info, int eol, void *self) {
                if (eol == 0 && info)
                    static_cast<PulseAudioOutput *>(self)->takeServerVolume(info->index, pa_cvolume_max(&info->volume));
            },
            this));
}

void PulseAudioOutput::onStreamChanged(std::uint32_t index)
{
    if (usable() && index == pa_stream_get_index(m_stream))
        askVolume();
}

// A volume the server tells for our stream that is not the one we keep was set by someone
// else: it becomes ours, and the window hears of it.
void PulseAudioOutput::takeServerVolume(std::uint32_t index, std::uint32_t volume)
{
    if (!usable() || index != pa_stream_get_index(m_stream) || m_volumeSetsInFlight > 0)
        return;
    if (m_volume == volume)
        return;
    m_volume = volume;
    post(&PulseAudioOutput::deliverVolume, Bound::ToOutput);
}

std::int64_t PulseAudioOutput::unheardBytes() const
{
    Locked lock(m_mainloop);
    return std::max<std::int64_t>(0, m_written - m_clock.heard()) + std::int64_t(m_carry.size());
}

// What was heard is counted by the play's HeardClock from the server's last timing reply,
// while the stream is ready and not paused; otherwise it stands.
//
// libpulse's own interpolation is not used: it follows a stream that runs dry and starts
// again badly, on a sink that takes its input in large blocks staying seconds behind for as
// long as it keeps doing so, and counting the time a new stream was held back as heard.
std::int64_t PulseAudioOutput::heardLocked() const
{
    if (!usable() || m_paused)
        return m_clock.heard();
    return m_clock.count(steadyNs(), m_written);
}

// Takes the server's figures of the reply that just came.
void PulseAudioOutput::anchorOnTiming()
{
    const pa_timing_info *timing = pa_stream_get_timing_info(m_stream);
    if (!timing || timing->read_index_corrupt || timing->read_index < 0)
        return;
    heardLocked();  // what the last figures counted up to now stands
    ServerTiming figures;
    figures.taken = timing->read_index;
    figures.sinkLatencyNs = std::int64_t(std::min<pa_usec_t>(timing->sink_usec, 60'000'000)) * 1000;
    figures.transportNs = std::int64_t(std::min<pa_usec_t>(timing->transport_usec, 1'000'000)) * 1000;
    // A stream held back for more plays nothing but what its sink still holds.
    figures.playing = timing->playing && !m_held;
    m_clock.anchor(steadyNs(), figures);
    heardLocked();
}

// The server has taken all that was written: from here only what the sink still holds is
// heard, until the stream plays again.
void PulseAudioOutput::markDry()
{
    heardLocked();
    m_clock.markDry(m_written);
}

void PulseAudioOutput::closeStream()
{
    disarmTimer();
    if (!m_stream)
        return;
    pa_stream *stream = std::exchange(m_stream, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream, nullptr, nullptr);
    pa_stream_set_started_callback(stream, nullptr, nullptr);
    letGo(stream);
}

// Disconnects and drops a stream whose play is over. libpulse refuses to disconnect a stream
// the server has not finished creating, and a stream dropped then stays on the server for
// the connection's life; such a stream is kept until the server's answer comes.
void PulseAudioOutput::letGo(pa_stream *stream)
{
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_CREATING:
        pa_stream_set_state_callback(stream, &PulseAudioOutput::onClosingStreamState, this);
        m_closing.push_back(stream);
        return;
    case PA_STREAM_READY:
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        return;
    default:
        // Never connected, failed or ended: the server holds nothing of it.
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        return;
    }
}

void PulseAudioOutput::onClosingStreamState(pa_stream *stream, void *self)
{
    auto *out = static_cast<PulseAudioOutput *>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_CREATING || state == PA_STREAM_UNCONNECTED)
        return;
    out->forget(stream);
    // libpulse holds its own reference while it calls us, so the stream outlives this call.
    out->letGo(stream);
}

void PulseAudioOutput::forget(pa_stream *stream)
{
    const auto found = std::find(m_closing.begin(), m_closing.end(), stream);
    if (found != m_closing.end())
        m_closing.erase(found);
}

void PulseAudioOutput::onContextState(pa_context *context, void *self)
{
    auto *out = static_cast<PulseAudioOutput *>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        if (out->m_connection != Connection::Connecting)
            return;
        out->m_connection = Connection::Connected;
        if (out->m_deadline) {
            pa_threaded_mainloop_get_api(out->m_mainloop)->time_free(out->m_deadline);
            out->m_deadline = nullptr;
        }
        // Changes to our stream made elsewhere, a desktop's mixer moving its volume.
        pa_context_set_subscribe_callback(
                context,
                [](pa_context *, pa_subscription_event_type_t event, std::uint32_t index, void *self) {
                    if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK_INPUT
                        && (event & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_CHANGE)
                        static_cast<PulseAudioOutput *>(self)->onStreamChanged(index);
                },
                out);
        dropOperation(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr));
        // A play that was started while the server had not yet answered.
        if (out->m_playState == Play::Waiting && !out->openStream())
            out->fail();
        out->post(&PulseAudioOutput::deliverConnected, Bound::ToOutput);
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        out->fail();
    }
}

void PulseAudioOutput::onStreamState(pa_stream *stream, void *self)
{
    auto *out = static_cast<PulseAudioOutput *>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        out->m_playState = Play::Pulling;
        // Paused before the server had it ready: a cork asked for then was refused.
        if (out->m_paused)
            dropOperation(pa_stream_cork(stream, 1, nullptr, nullptr));
        // A volume set while the server was making the stream goes to it now; then the server
        // is asked what the stream has, which is the server's own choice when we had none.
        if (out->m_volume && out->m_volume != out->m_streamMadeWith)
            out->applyVolume();
        out->askVolume();
        break;
    case PA_STREAM_FAILED:
        out->fail();
        break;
    default:
        break;
    }
}

void PulseAudioOutput::onWrite(pa_stream *, std::size_t, void *self)
{
    static_cast<PulseAudioOutput *>(self)->fill();
}

void PulseAudioOutput::onUnderflow(pa_stream *, void *self)
{
    auto *out = static_cast<PulseAudioOutput *>(self);
    out->markDry();
    out->m_held = true;
    out->m_heldSince = 0;
    out->askTiming();
    out->fill();
}

void PulseAudioOutput::onStarted(pa_stream *, void *self)
{
    // The server plays the stream, at its start or after it ran dry: its figures are asked for.
    auto *out = static_cast<PulseAudioOutput *>(self);
    out->m_held = false;
    out->askTiming();
}

void PulseAudioOutput::onDrained(pa_stream *stream, int, void *self)
{
    // Drained means the server has taken the last of it; it is heard a latency later.
    auto *out = static_cast<PulseAudioOutput *>(self);
    if (stream != out->m_stream)
        return;  // the answer for a play that is over
    out->markDry();
    out->m_playState = Play::Drained;
    out->checkEnd();
}

void PulseAudioOutput::onTiming(pa_stream *stream, int, void *self)
{
    auto *out = static_cast<PulseAudioOutput *>(self);
    if (stream != out->m_stream)
        return;
    out->anchorOnTiming();
}

void PulseAudioOutput::onTimer(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *self)
{
    auto *out = static_cast<PulseAudioOutput *>(self);
    const bool watching = std::exchange(out->m_timerRole, TimerRole::Off) == TimerRole::WatchRequests;
    if (out->m_playState == Play::Drained) {
        out->checkEnd();
        return;
    }
    const std::int64_t before = out->m_written;
    out->fill();
    if (watching && out->m_written > before && !std::exchange(out->m_toldOfSilentServer, true))
        qInfo("The sound server stopped asking for audio while it had room: filled it unasked");
}

void PulseAudioOutput::askTiming()
{
    if (usable())
        dropOperation(pa_stream_update_timing_info(m_stream, &PulseAudioOutput::onTiming, this));
}

void PulseAudioOutput::fill()
{
    if (!usable() || m_playState != Play::Pulling || m_paused)
        return;
    const std::size_t writable = pa_stream_writable_size(m_stream);
    if (writable == std::size_t(-1))
        return;
    const std::int64_t before = m_written;
    writeFrames(writable);
    if (m_written > before && m_clock.wantsTiming(steadyNs(), kTimingRefresh.count()))
        askTiming();

    if (m_source->exhausted()) {
        // A part frame at the very end cannot be played. Nothing more is pulled: the stream drains.
        m_carry.clear();
        m_playState = Play::Draining;
        dropOperation(pa_stream_drain(m_stream, &PulseAudioOutput::onDrained, this));
        return;
    }
    startIfTheSourceIsSlow(m_written > before);
    if (pa_stream_writable_size(m_stream) < std::size_t(kBytesPerFrame)) {
        armTimer(kRequestWatch, TimerRole::WatchRequests);
        return;
    }
    // The source ran short of what the server asked for: it is looked at again.
    const std::int64_t buffered = m_written - heardLocked();
    if (m_written == 0)
        armTimer(kFirstRetry);  // a play waits for its first data: look often, briefly
    else if (m_written < kPrebufferBytes || m_held || buffered < kLowWaterBytes)
        armTimer(kHurriedRetry);
    else if (buffered < kComfortBytes)
        armTimer(kEasyRetry);
    else
        armTimer(kRelaxedRetry);
}

// The server holds a stream back until it has kPrebufferBytes, at its start and after it ran
// dry. An image or a drive at 4x gives that in a moment; a drive that only just keeps up
// (1x), or one that stalls, would keep what it gave unheard for seconds: once the source has
// given something, what the stream has is played as it stands within kHoldAtMost.
void PulseAudioOutput::startIfTheSourceIsSlow(bool gave)
{
    if (!m_held)
        return;
    const std::int64_t now = steadyNs();
    if (m_heldSince == 0) {
        if (gave)
            m_heldSince = now;
        return;
    }
    if (now - m_heldSince >= kHoldAtMost.count() * 1000) {
        m_held = false;
        dropOperation(pa_stream_trigger(m_stream, nullptr, nullptr));
    }
}

void PulseAudioOutput::writeFrames(std::size_t wanted)
{
    while (wanted >= std::size_t(kBytesPerFrame)) {
        void *buffer = nullptr;
        std::size_t size = wanted;
        if (pa_stream_begin_write(m_stream, &buffer, &size) < 0 || !buffer)
            return;
        size = std::min(size, wanted);
        if (size < m_carry.size() + kBytesPerFrame) {
            pa_stream_cancel_write(m_stream);
            return;
        }
        auto *out = static_cast<std::byte *>(buffer);
        const std::size_t carried = m_carry.size();
        std::copy(m_carry.begin(), m_carry.end(), out);
        m_carry.clear();
        const std::size_t got = m_source->pull(std::span(out + carried, size - carried));
        const std::size_t total = carried + got;
        const std::size_t whole = total / kBytesPerFrame * kBytesPerFrame;
        m_carry.assign(out + whole, out + total);
        if (whole == 0) {
            pa_stream_cancel_write(m_stream);
            return;
        }
        if (pa_stream_write(m_stream, out, whole, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        m_written += std::int64_t(whole);
        wanted -= whole;
        if (total < size)
            return;  // the source has no more for now
    }
}

void PulseAudioOutput::armTimer(std::chrono::microseconds delay, TimerRole role)
{
    const pa_usec_t when = pa_rtclock_now() + pa_usec_t(delay.count());
    if (!m_timer)
        m_timer = pa_context_rttime_new(m_context, when, &PulseAudioOutput::onTimer, this);
    else
        pa_context_rttime_restart(m_context, m_timer, when);
    m_timerRole = m_timer ? role : TimerRole::Off;
}

void PulseAudioOutput::disarmTimer()
{
    if (m_timer && m_timerRole != TimerRole::Off)
        pa_threaded_mainloop_get_api(m_mainloop)->time_restart(m_timer, nullptr);
    m_timerRole = TimerRole::Off;
}

void PulseAudioOutput::checkEnd()
{
    if (m_playState != Play::Drained || m_paused)
        return;
    if (heardLocked() >= m_written) {
        // A drained stream left standing keeps the server's sink running on silence; closing
        // it also marks the end as told.
        closeStream();
        m_playState = Play::None;
        post(&PulseAudioOutput::deliverFinished);
        return;
    }
    armTimer(playTime(m_written - m_clock.heard()) + std::chrono::milliseconds(5));
}

void PulseAudioOutput::fail()
{
    if (m_connection == Connection::Failed || m_connection == Connection::ClosingDown)
        return;
    // The server can no longer be asked what was heard: carry the last answer forward on
    // our own clock.
    m_clock.carryForward(steadyNs(), m_written);
    m_connection = Connection::Failed;
    disarmTimer();
    post(&PulseAudioOutput::deliverFailed);
}

void PulseAudioOutput::post(void (PulseAudioOutput::*what)(), Bound bound)
{
    // Made before the mutex is let go, so that the window's thread, which takes the mutex
    // before Qt deletes the event, finds it made.
    auto wake = std::make_unique<QEvent>(deliveryEventType());
    {
        std::lock_guard guard(m_deliveryMutex);
        m_deliveries.push_back({what, bound, m_play});
    }
    QCoreApplication::postEvent(m_receiver.get(), wake.release());  // the event queue owns it
}

// Runs on the window's thread. One wake-up may find several calls waiting, the next none.
void PulseAudioOutput::deliverWaiting()
{
    std::vector<Delivery> waiting;
    {
        std::lock_guard guard(m_deliveryMutex);
        waiting.swap(m_deliveries);
    }
    // A handler may let the output go; the calls after it are then dropped with it.
    const QPointer<QObject> alive = m_receiver.get();
    for (const Delivery &delivery : waiting) {
        if (!alive)
            return;
        if (delivery.bound == Bound::ToOutput || delivery.play == m_play)
            (this->*delivery.what)();
    }
}

void PulseAudioOutput::deliverFinished()
{
    reportFinished();
}

void PulseAudioOutput::deliverFailed()
{
    if (m_failedHandler)
        m_failedHandler();
}

// The volume as it stands when the call arrives, which a setVolume since may have changed.
void PulseAudioOutput::deliverVolume()
{
    std::uint32_t volume = PA_VOLUME_NORM;
    {
        Locked lock(m_mainloop);
        volume = m_volume.value_or(PA_VOLUME_NORM);
    }
    reportVolume(static_cast<double>(volume) / PA_VOLUME_NORM);
}

void PulseAudioOutput::deliverConnected()
{
    if (m_connectedHandler)
        m_connectedHandler();
}

}  // namespace rondalin
