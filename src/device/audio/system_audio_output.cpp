#include "device/audio/system_audio_output.h"

#include <QDebug>

#include "device/audio/clock_output.h"
#include "device/audio/qt_audio_output.h"

namespace rondalin {

bool SystemAudioOutput::start(PcmSource &source)
{
    stop();
    m_output = std::make_unique<QtAudioOutput>();
    m_output->setFinishedHandler([this] { reportFinished(); });
    m_silent = !m_output->start(source);
    if (m_silent) {
        qInfo("No audio output device: playing silently");
        m_output = std::make_unique<ClockOutput>();
        m_output->setFinishedHandler([this] { reportFinished(); });
        return m_output->start(source);
    }
    return true;
}

void SystemAudioOutput::pause()
{
    if (m_output)
        m_output->pause();
}

void SystemAudioOutput::resume()
{
    if (m_output)
        m_output->resume();
}

void SystemAudioOutput::stop()
{
    if (m_output)
        m_output->stop();
}

std::int64_t SystemAudioOutput::playedBytes() const
{
    return m_output ? m_output->playedBytes() : 0;
}

std::unique_ptr<AudioOutput> makeSystemAudioOutput()
{
    return std::make_unique<SystemAudioOutput>();
}

}  // namespace rondalin
