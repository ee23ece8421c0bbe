#include "device/cd_audio_device.h"

#include <algorithm>

#include <QMetaObject>

namespace rondalin {

namespace {
// Past the end with everything pulled, an output whose count stands still this long has
// played all it will: some sound servers never report the very last bytes.
constexpr auto kDrainGrace = std::chrono::milliseconds(1500);
}  // namespace

CdAudioDevice::CdAudioDevice(DeviceOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    m_endCheck.setInterval(1000);
    m_endCheck.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_endCheck, &QTimer::timeout, this, [this] {
        if (finishIfDone())
            emit stateChanged();
    });
}

CdAudioDevice::~CdAudioDevice()
{
    close();
}

bool CdAudioDevice::open(const QString &designation)
{
    close();
    std::unique_ptr<CdDrive> drive = m_options.opener ? m_options.opener(designation) : nullptr;
    if (!drive)
        return false;
    m_drive = std::move(drive);
    ++m_generation;
    const DriveStatus status = m_drive->poll();
    m_driveState = status.state;
    switch (status.state) {
    case DriveState::TrayOpen:
        clearDisc(State::TrayOpen);
        break;
    case DriveState::NoDisc:
        clearDisc(State::NoDisc);
        break;
    case DriveState::DiscPresent:
        takeToc(m_drive->readToc());
        break;
    }
    startWatch();
    return true;
}

void CdAudioDevice::close()
{
    m_watch.reset();
    clearDisc(State::Closed);
    m_drive.reset();
    ++m_generation;
}

const TocEntry *CdAudioDevice::track(int index) const
{
    if (index < 1 || index > trackCount())
        return nullptr;
    return &m_tracks[static_cast<std::size_t>(index - 1)];
}

std::int32_t CdAudioDevice::trackStart(int index) const
{
    const TocEntry *entry = track(index);
    return entry ? entry->startLsn : 0;
}

std::int32_t CdAudioDevice::trackLengthSectors(int index) const
{
    if (!track(index))
        return 0;
    const std::int32_t next = index < trackCount() ? trackStart(index + 1) : m_endLsn;
    return std::max(next - trackStart(index), 0);
}

int CdAudioDevice::trackAt(std::int32_t lsn) const
{
    int found = trackCount() > 0 ? 1 : 0;
    for (int i = 2; i <= trackCount(); ++i) {
        if (trackStart(i) > lsn)
            break;
        found = i;
    }
    return found;
}

bool CdAudioDevice::play(std::optional<std::int32_t> fromLsn)
{
    if (m_state != State::Stopped && m_state != State::Playing && m_state != State::Paused)
        return false;
    if (!fromLsn) {
        if (m_state == State::Playing)
            return true;
        if (m_state == State::Paused && m_output) {
            m_output->resume();
            m_state = State::Playing;
            m_endCheck.start();
            return true;
        }
    }
    std::int32_t start = fromLsn.value_or(m_positionLsn);
    if (!fromLsn && start >= m_endLsn)
        start = trackStart(1);  // Play after the end of the disc starts it again

    std::vector<PlaySegment> segments;
    for (int i = trackAt(start); i <= trackCount(); ++i) {
        const TocEntry &entry = *track(i);
        const std::int32_t end = entry.startLsn + trackLengthSectors(i);
        const std::int32_t first = std::max(entry.startLsn, start);
        if (!entry.isAudio || first >= end)
            continue;
        if (!segments.empty() && segments.back().endLsn == first)
            segments.back().endLsn = end;
        else
            segments.push_back({first, end});
    }
    if (segments.empty())
        return false;

    stopPlayback();
    m_engine = std::make_unique<PlaybackEngine>(m_drive, std::move(segments), m_options.tuning);
    m_output = m_options.outputFactory ? m_options.outputFactory() : nullptr;
    if (!m_output || !m_output->start(*m_engine)) {
        m_output.reset();
        m_engine.reset();
        return false;
    }
    m_engine->start();
    m_stallBytes = -1;
    m_state = State::Playing;
    m_endCheck.start();
    return true;
}

bool CdAudioDevice::pause()
{
    if (m_state == State::Paused)
        return true;
    if (m_state != State::Playing || !m_output)
        return false;
    m_positionLsn = positionLsn();
    if (m_state != State::Playing)
        return true;  // it had just played to its end
    m_output->pause();
    m_state = State::Paused;
    m_endCheck.stop();
    return true;
}

bool CdAudioDevice::stop()
{
    if (m_state != State::Stopped && m_state != State::Playing && m_state != State::Paused)
        return false;
    stopPlayback();
    m_state = State::Stopped;
    m_positionLsn = trackStart(1);
    return true;
}

bool CdAudioDevice::eject()
{
    if (!m_drive)
        return false;
    if (m_state == State::TrayOpen || m_driveState == DriveState::TrayOpen) {
        if (!m_drive->closeTray())
            return false;
        checkDrive();
        return true;
    }
    stopPlayback();
    if (!m_drive->eject())
        return false;
    m_driveState = DriveState::TrayOpen;
    clearDisc(State::TrayOpen);
    return true;
}

int CdAudioDevice::mode()
{
    finishIfDone();
    switch (m_state) {
    case State::Stopped:
        return kModeStopped;
    case State::Playing:
        return kModePlaying;
    case State::Paused:
        return kModePaused;
    case State::TrayOpen:
        return kModeOpen;
    case State::Closed:
    case State::NoDisc:
        break;
    }
    return kModeNotReady;
}

std::int32_t CdAudioDevice::positionLsn()
{
    finishIfDone();
    if (m_state == State::Playing && m_engine)
        return m_engine->sectorAt(heardBytes());
    return m_positionLsn;
}

void CdAudioDevice::checkDrive()
{
    if (!m_drive)
        return;
    DriveState last = m_driveState;
    if (auto report = DriveWatch::look(*m_drive, last))
        applyReport(*report);
}

void CdAudioDevice::applyReport(const DriveReport &report)
{
    const State before = m_state;
    const DriveState wasState = m_driveState;
    m_driveState = report.status.state;
    switch (report.status.state) {
    case DriveState::TrayOpen:
        if (m_state != State::TrayOpen)
            clearDisc(State::TrayOpen);
        break;
    case DriveState::NoDisc:
        if (m_state != State::NoDisc)
            clearDisc(State::NoDisc);
        break;
    case DriveState::DiscPresent:
        if (report.status.discChanged || wasState != DriveState::DiscPresent || m_state == State::TrayOpen
            || m_state == State::NoDisc)
            takeToc(report.toc);
        break;
    }
    if (m_state != before || report.status.discChanged)
        emit stateChanged();
}

void CdAudioDevice::takeToc(const std::optional<TableOfContents> &toc)
{
    if (!toc || toc->tracks.empty()) {
        clearDisc(State::NoDisc);
        return;
    }
    stopPlayback();
    const std::size_t count = std::min<std::size_t>(toc->tracks.size(), kMaxTracks);
    m_tracks.assign(toc->tracks.begin(), toc->tracks.begin() + static_cast<std::ptrdiff_t>(count));
    m_endLsn = count < toc->tracks.size() ? toc->tracks[count].startLsn : toc->leadOutLsn;
    m_endLsn = std::max(m_endLsn, m_tracks.back().startLsn);
    m_state = State::Stopped;
    m_positionLsn = trackStart(1);
}

void CdAudioDevice::clearDisc(State state)
{
    stopPlayback();
    m_tracks.clear();
    m_endLsn = 0;
    m_positionLsn = 0;
    m_state = state;
}

void CdAudioDevice::stopPlayback()
{
    m_endCheck.stop();
    if (m_output)
        m_output->stop();
    m_output.reset();
    m_engine.reset();
}

bool CdAudioDevice::finishIfDone()
{
    if (m_state != State::Playing || !m_engine || !m_engine->exhausted())
        return false;
    const std::int64_t heard = heardBytes();
    const auto now = std::chrono::steady_clock::now();
    bool done = heard >= m_engine->totalBytes();
    if (!done) {
        if (heard != m_stallBytes) {
            m_stallBytes = heard;
            m_stallSince = now;
        } else {
            done = now - m_stallSince >= kDrainGrace;
        }
    }
    if (!done)
        return false;
    m_positionLsn = m_engine->sectorAt(m_engine->totalBytes());
    stopPlayback();
    m_state = State::Stopped;
    return true;
}

void CdAudioDevice::startWatch()
{
    if (m_options.watchInterval.count() <= 0 || !m_drive)
        return;
    const std::uint64_t generation = m_generation;
    m_watch = std::make_unique<DriveWatch>(
        m_drive, m_options.watchInterval, m_driveState, [this, generation](const DriveReport &report) {
            // Runs on the watch's thread: hand the report to the window's thread.
            QMetaObject::invokeMethod(
                this,
                [this, generation, report] {
                    if (generation == m_generation)
                        applyReport(report);
                },
                Qt::QueuedConnection);
        });
}

std::int64_t CdAudioDevice::heardBytes() const
{
    return m_output ? m_output->playedBytes() : 0;
}

}  // namespace rondalin
