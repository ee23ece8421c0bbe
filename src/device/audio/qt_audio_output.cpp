#include "device/audio/qt_audio_output.h"

#include <algorithm>
#include <chrono>

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include "device/audio/pcm_source_device.h"

namespace rondalin {

namespace {

// What Qt 6.4's PulseAudio sink reads at a time.
constexpr qint64 kPullPeriodBytes = kAudioBytesPerSecond / 50;

}  // namespace

QtAudioOutput::QtAudioOutput()
{
    m_stallCheck.setInterval(500);
    m_stallCheck.setTimerType(Qt::CoarseTimer);
    QObject::connect(&m_stallCheck, &QTimer::timeout, [this] { checkForStall(); });
}

// After an underrun PulseAudio holds the stream until its whole buffer is full again, but the
// sink only ever writes whole 20 ms periods and waits for a period's room: when the buffer is
// not a multiple of the period, both wait for each other and the sound stops for good. When
// nothing has been handed over for a good while though the source has more, the stream is
// started by hand (a resume triggers playback at once).
void QtAudioOutput::checkForStall()
{
    if (m_sink && m_device && m_device->atEnd() && m_sink->state() != QAudio::SuspendedState) {
        checkForEnd();
        return;
    }
    if (!m_sink || !m_device || m_sink->state() == QAudio::SuspendedState) {
        m_stillChecks = 0;
        return;
    }
    const std::int64_t handed = m_device->bytesHandedOut();
    m_stillChecks = handed == m_handedAtCheck ? m_stillChecks + 1 : 0;
    m_handedAtCheck = handed;
    // A rest between refills is still for a while too; a stall lasts well past it.
    const auto still = std::chrono::milliseconds(m_stillChecks * m_stallCheck.interval());
    if (still <= 2 * m_rest + std::chrono::milliseconds(500))
        return;
    m_stillChecks = 0;
    m_sink->suspend();
    m_sink->resume();
    m_device->wake();
}

// Everything handed over has been heard, or the count has stood still past a grace: some
// sound servers never report the very last bytes.
void QtAudioOutput::checkForEnd()
{
    const std::int64_t heard = playedBytes();
    m_stillChecks = heard == m_heardAtCheck ? m_stillChecks + 1 : 0;
    m_heardAtCheck = heard;
    const auto still = std::chrono::milliseconds(m_stillChecks * m_stallCheck.interval());
    if (heard < m_device->bytesHandedOut() && still < kDrainGrace)
        return;
    m_stallCheck.stop();
    reportFinished();
}

QtAudioOutput::~QtAudioOutput()
{
    halt();
}

QAudioFormat QtAudioOutput::pcmFormat()
{
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(kChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

bool QtAudioOutput::start(PcmSource &source)
{
    halt();
    m_played = 0;

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(pcmFormat()))
        return false;

    m_ceiling = {};
    m_playedNsBeforePause = 0;
    m_sinceResume.invalidate();
    m_device = std::make_unique<PcmSourceDevice>(source);
    m_device->observeHandOuts([this](std::int64_t handed) { m_ceiling.observe(handed, playNs()); });
    m_sink = std::make_unique<QAudioSink>(device, pcmFormat());
    m_sink->setBufferSize(kBufferMs * kAudioBytesPerSecond / 1000);
    m_sink->start(m_device.get());
    if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        halt();
        return false;
    }
    // The sink reads on its own timer, so the first read comes after this; the granted
    // buffer is known by now.
    const auto rest = std::chrono::milliseconds(m_sink->bufferSize() * 1000 / kAudioBytesPerSecond * kRestPercent / 100);
    QAudioSink *sink = m_sink.get();
    m_device->restBetweenRefills([sink] { return sink->bytesFree(); }, kPullPeriodBytes, rest);
    m_rest = rest;
    m_handedAtCheck = -1;
    m_heardAtCheck = -1;
    m_stillChecks = 0;
    m_stallCheck.start();

    m_sinceResume.start();
    return true;
}

void QtAudioOutput::pause()
{
    if (!m_sink)
        return;
    const QAudio::State state = m_sink->state();
    if (state != QAudio::ActiveState && state != QAudio::IdleState)
        return;
    m_played = measurePlayed();
    m_device->cancelRetry();
    m_sink->suspend();
    m_playedNsBeforePause += m_sinceResume.nsecsElapsed();
    m_sinceResume.invalidate();
}

void QtAudioOutput::resume()
{
    if (m_sink && m_sink->state() == QAudio::SuspendedState) {
        m_sink->resume();
        m_sinceResume.start();
    }
}

void QtAudioOutput::stop()
{
    halt();
}

std::int64_t QtAudioOutput::playedBytes() const
{
    m_played = measurePlayed();
    return m_played;
}

std::int64_t QtAudioOutput::measurePlayed() const
{
    if (!m_sink)
        return m_played;
    const QAudio::State state = m_sink->state();
    if (state != QAudio::ActiveState && state != QAudio::IdleState)
        return m_played;

    // Qt 6.4 on PulseAudio counts as processed what the server has read from the stream less
    // the sink's latency, carried forward on the wall clock between the server's timing
    // reports: what is being heard, not what was handed over. But it runs ahead until the
    // server has measured the sink's latency, and after a dry spell, when a stale report is
    // carried forward over the refill; in both cases up to all that was handed over. The
    // ceiling of what there was time to hear bounds it.
    //
    // bufferSize() less bytesFree() is no measure of what still waits: once a stream has run
    // dry the server stops asking for more, and bytesFree() stays short with nothing queued.
    const std::int64_t byServer = bytesForNs(m_sink->processedUSecs() * 1000);
    const std::int64_t heard = std::min(byServer, m_ceiling.at(m_device->bytesHandedOut(), playNs()));
    return std::max(m_played, heard);
}

std::int64_t QtAudioOutput::playNs() const
{
    return m_playedNsBeforePause + (m_sinceResume.isValid() ? m_sinceResume.nsecsElapsed() : 0);
}

void QtAudioOutput::halt()
{
    m_stallCheck.stop();
    if (m_sink) {
        m_played = measurePlayed();
        m_device->cancelRetry();
        m_sink->stop();
    }
    // Qt's PulseAudio sink runs the event loop in its destructor; deleted here, it would
    // call back into whatever stopped it (a new play, the status monitor) half-way through.
    // Once stopped it reads no more, so it and its device can go when the loop is back.
    if (m_sink)
        m_sink.release()->deleteLater();
    if (m_device)
        m_device.release()->deleteLater();
    m_sinceResume.invalidate();
}

}  // namespace rondalin
