#include "device/audio/system_audio_output.h"

#include <QDebug>

namespace rondalin {

SystemAudioOutput::SystemAudioOutput()
{
    m_clock.setFinishedHandler([this] { onFinished(&m_clock); });
    m_probe.setInterval(kProbeMs);
    m_probe.setTimerType(Qt::CoarseTimer);
    QObject::connect(&m_probe, &QTimer::timeout, &m_probe, [this] { probe(); });
}

SystemAudioOutput::~SystemAudioOutput()
{
    stop();
}

void SystemAudioOutput::adopt(std::unique_ptr<PulseAudioOutput> pulse)
{
    m_pulse = std::move(pulse);
    if (!m_pulse)
        return;
    const PulseAudioOutput *self = m_pulse.get();
    m_pulse->setFinishedHandler([this, self] { onFinished(self); });
    m_pulse->setFailedHandler([this] { onPulseFailed(); });
}

bool SystemAudioOutput::start(PcmSource &source)
{
    stop();
    m_replay.reset(source);
    m_base = 0;
    m_paused = false;
    m_barrenFailures = 0;
    if (!m_pulse || m_pulse->hasFailed())
        adopt(PulseAudioOutput::connect());
    playOnServerOrClock();
    if (m_active == &m_clock)
        qInfo("No sound server: playing silently");
    return true;
}

// Goes on with the play on the server adopted, when it takes a stream, else on the clock.
void SystemAudioOutput::playOnServerOrClock()
{
    if (m_pulse && m_pulse->start(m_replay)) {
        m_active = m_pulse.get();
        if (m_paused)
            m_pulse->pause();
        return;
    }
    m_pulse.reset();
    useClock();
}

void SystemAudioOutput::useClock()
{
    m_active = &m_clock;
    m_clock.start(m_replay);
    if (m_paused)
        m_clock.pause();
    else
        m_probe.start();
}

void SystemAudioOutput::pause()
{
    m_paused = true;
    m_probe.stop();
    if (m_active)
        m_active->pause();
}

void SystemAudioOutput::resume()
{
    if (!m_active)
        return;
    m_paused = false;
    m_active->resume();
    if (m_active == &m_clock)
        m_probe.start();
}

void SystemAudioOutput::stop()
{
    m_probe.stop();
    if (!m_active)
        return;
    m_base += m_active->playedBytes();
    m_active->stop();
    m_active = nullptr;
}

std::int64_t SystemAudioOutput::playedBytes() const
{
    return m_base + (m_active ? m_active->playedBytes() : 0);
}

void SystemAudioOutput::onFinished(const AudioOutput *from)
{
    if (from != m_active)
        return;
    m_probe.stop();
    reportFinished();
}

// The server went away (or was restarted). A play goes on from what was heard: first on the
// server that is there now, else on the clock until one appears.
void SystemAudioOutput::onPulseFailed()
{
    if (!m_pulse)
        return;
    const bool wasActive = m_active == m_pulse.get();
    if (wasActive) {
        m_pulse->stop();
        m_barrenFailures = m_pulse->playedBytes() > 0 ? 0 : m_barrenFailures + 1;
        m_base += m_pulse->playedBytes();
        m_replay.rewind(m_pulse->unheard());
        m_active = nullptr;
    }
    m_pulse.reset();
    if (!wasActive)
        return;  // between plays: the next start looks for a server again
    qInfo("The sound server went away: going on with the one there now");
    if (m_barrenFailures < 2)
        adopt(PulseAudioOutput::connect(PulseAudioOutput::Spawn::Never));
    playOnServerOrClock();
}

void SystemAudioOutput::probe()
{
    if (m_active != &m_clock || m_paused) {
        m_probe.stop();
        return;
    }
    auto pulse = PulseAudioOutput::connect(PulseAudioOutput::Spawn::Never, std::chrono::milliseconds(500));
    if (!pulse)
        return;
    m_probe.stop();
    m_base += m_clock.playedBytes();
    m_clock.stop();
    adopt(std::move(pulse));
    playOnServerOrClock();
}

std::unique_ptr<AudioOutput> makeSystemAudioOutput()
{
    return std::make_unique<SystemAudioOutput>();
}

}  // namespace rondalin
