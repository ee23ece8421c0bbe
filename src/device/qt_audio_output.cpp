#include "device/qt_audio_output.h"

#include <algorithm>
#include <chrono>

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include "device/pcm_source_device.h"

namespace rondalin {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr std::int64_t kBytesPerSecond = std::int64_t{kSampleRate} * PcmSourceDevice::kBytesPerFrame;
// What Qt 6.4's PulseAudio sink reads at a time.
constexpr qint64 kPullPeriodBytes = kBytesPerSecond / 50;

constexpr std::int64_t bytesForUSecs(std::int64_t usecs)
{
    return usecs * kSampleRate / 1'000'000 * PcmSourceDevice::kBytesPerFrame;
}

}  // namespace

QtAudioOutput::QtAudioOutput() = default;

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

    m_device = std::make_unique<PcmSourceDevice>(source);
    m_sink = std::make_unique<QAudioSink>(device, pcmFormat());
    m_sink->setBufferSize(kBufferMs * kBytesPerSecond / 1000);
    m_sink->start(m_device.get());
    if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        halt();
        return false;
    }
    // The sink reads on its own timer, so the first read comes after this; the granted
    // buffer is known by now.
    const auto rest = std::chrono::milliseconds(m_sink->bufferSize() * 1000 / kBytesPerSecond * kRestPercent / 100);
    QAudioSink *sink = m_sink.get();
    m_device->restBetweenRefills([sink] { return sink->bytesFree(); }, kPullPeriodBytes, rest);

    m_playedNsBeforePause = 0;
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
    // reports: what is being heard, not what was handed over. Until the server has measured
    // the sink's latency, and when a timing report is stale, that runs ahead, up to all that
    // was handed over; the time spent playing bounds it.
    //
    // bufferSize() less bytesFree() is no measure of what still waits: once a stream has run
    // dry the server stops asking for more, and bytesFree() stays short with nothing queued.
    const std::int64_t byServer = bytesForUSecs(m_sink->processedUSecs());
    const std::int64_t playingNs = m_playedNsBeforePause + (m_sinceResume.isValid() ? m_sinceResume.nsecsElapsed() : 0);
    const std::int64_t byClock = bytesForUSecs(playingNs / 1000);
    const std::int64_t heard = std::min({m_device->bytesHandedOut(), byServer, byClock});
    return std::max(m_played, heard);
}

void QtAudioOutput::halt()
{
    if (m_sink) {
        m_played = measurePlayed();
        m_device->cancelRetry();
        m_sink->stop();
    }
    m_sink.reset();
    m_device.reset();
    m_sinceResume.invalidate();
}

}  // namespace rondalin
