// SPDX-License-Identifier: GPL-3.0-or-later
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
    m_pulse->setFailedHandler([this, self] { onPulseFailed(self); });
    m_pulse->setConnectedHandler([this, self] { onPulseConnected(self); });
    m_pulse->setVolumeHandler([this, self](double volume) {
        if (self != m_pulse.get())
            return;
        m_volume = volume;
        reportVolume(volume);
    });
    if (m_volume)
        m_pulse->setVolume(*m_volume);
}

void SystemAudioOutput::retire()
{
    if (!m_pulse)
        return;
    m_retired.push_back(std::move(m_pulse));
    QMetaObject::invokeMethod(&m_probe, [this] { m_retired.clear(); }, Qt::QueuedConnection);
}

bool SystemAudioOutput::start(PcmSource &source)
{
    stop();
    m_source = &source;
    m_base = 0;
    m_paused = false;
    m_barrenFailures = 0;
    if (m_pulse && m_pulse->hasFailed())
        retire();
    if (!m_pulse)
        adopt(PulseAudioOutput::connect());
    playOnServerOrClock();
    return true;
}

// Goes on with the play on the server adopted, when it takes a stream (or will, once it has
// answered), else on the clock.
void SystemAudioOutput::playOnServerOrClock()
{
    if (m_pulse && m_pulse->start(*m_source)) {
        m_active = m_pulse.get();
        if (m_paused)
            m_pulse->pause();
        // A server that has not answered yet may never: aloud is told once it has.
        if (m_pulse->isConnected())
            tellSilent(false);
        return;
    }
    retire();
    useClock();
}

void SystemAudioOutput::useClock()
{
    m_active = &m_clock;
    tellSilent(true);
    // Paused, the clock stands at the frame the server had played; none of it counts as heard.
    if (m_paused) {
        m_clock.hold(*m_source);
        return;
    }
    m_clock.start(*m_source);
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
    if (m_active == &m_clock) {
        resumeOnServerOrClock();
        return;
    }
    m_active->resume();
}

// A pause on the clock (the server went away during it, or before it) goes on at a server
// that is there now, from the frame it stood at, and on the clock only when none answers: the
// clock would count music as heard for as long as the next look for a server took.
void SystemAudioOutput::resumeOnServerOrClock()
{
    m_probe.stop();
    m_base += m_clock.playedBytes();
    m_clock.stop();
    m_active = nullptr;
    if (m_pulse && m_pulse->hasFailed())
        retire();
    if (!m_pulse)
        adopt(PulseAudioOutput::connect(PulseAudioOutput::Spawn::Never));
    playOnServerOrClock();
}

void SystemAudioOutput::stop()
{
    m_probe.stop();
    m_source = nullptr;  // the play's owner may let it go now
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

void SystemAudioOutput::setVolume(double volume)
{
    m_volume = volume;
    if (m_pulse)
        m_pulse->setVolume(volume);
}

void SystemAudioOutput::onFinished(const AudioOutput *from)
{
    if (from != m_active)
        return;
    m_probe.stop();
    reportFinished();
}

// The server went away (or was restarted), or never answered. A play goes on from what was
// heard, on the clock until a server answers.
void SystemAudioOutput::onPulseFailed(const PulseAudioOutput *from)
{
    if (!m_pulse || from != m_pulse.get())
        return;
    const bool wasActive = m_active == m_pulse.get();
    if (wasActive) {
        m_pulse->stop();
        m_barrenFailures = m_pulse->playedBytes() > 0 ? 0 : m_barrenFailures + 1;
        m_base += m_pulse->playedBytes();
        // What the server held unheard is gone with it: the source gives it again, or, if it
        // cannot, the play goes on past it.
        if (const std::int64_t lost = m_pulse->unheardBytes(); lost > 0 && m_source)
            m_source->rewind(lost);
        m_active = nullptr;
    }
    retire();
    if (!wasActive)
        return;  // between plays, or the clock's look for a server: the next look asks again
    useClock();
    // A server that went away mid-play is often restarted at once; one that takes
    // connections but refuses streams is left to the clock's usual pace.
    if (m_barrenFailures < 2)
        probe();
}

void SystemAudioOutput::onPulseConnected(const PulseAudioOutput *from)
{
    if (from == m_pulse.get() && m_active == m_pulse.get())
        tellSilent(false);
    if (from == m_pulse.get() && m_active == &m_clock && !m_paused)
        handOverToServer();
}

// The clock's look for a server: begins a connection, which answers later, or hands over to
// one that has answered.
void SystemAudioOutput::probe()
{
    if (m_active != &m_clock || m_paused) {
        m_probe.stop();
        return;
    }
    if (m_pulse && m_pulse->hasFailed())
        retire();
    if (!m_pulse)
        adopt(PulseAudioOutput::connect(PulseAudioOutput::Spawn::Never));
    else if (m_pulse->isConnected())
        handOverToServer();
}

void SystemAudioOutput::handOverToServer()
{
    m_probe.stop();
    m_base += m_clock.playedBytes();
    m_clock.stop();
    playOnServerOrClock();
}

// Told once when it begins, as the window shows and says it once.
void SystemAudioOutput::tellSilent(bool silent)
{
    if (silent == m_toldSilent)
        return;
    m_toldSilent = silent;
    reportCondition(silent ? OutputCondition::Silent : OutputCondition::ServerBack);
}

std::unique_ptr<AudioOutput> makeSystemAudioOutput()
{
    return std::make_unique<SystemAudioOutput>();
}

}  // namespace rondalin
