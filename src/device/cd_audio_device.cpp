// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/cd_audio_device.h"

#include <algorithm>
#include <cmath>

#include <QMetaObject>

#include "disc/packed_time.h"

namespace rondalin {

namespace {
// How long the sound server's return stays told: long enough to be seen.
constexpr int kServerBackNoticeMs = 10000;
constexpr int kReadWatchMs = 1000;
// Reads count as failing while sectors went silent this recently.
constexpr auto kFailingFor = std::chrono::seconds(5);
}  // namespace

CdAudioDevice::CdAudioDevice(DeviceOptions options, QObject *parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_watch([this](const DriveReport &report) {
          // Runs on the drive's thread: hand the report to the window's thread. The device
          // outlives the watch's thread, so `this` is still there when the report arrives.
          QMetaObject::invokeMethod(
              this,
              [this, report] {
                  if (report.generation == m_generation)
                      applyReport(report);
              },
              Qt::QueuedConnection);
      })
{
    m_boundaryTimer.setSingleShot(true);
    m_boundaryTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_boundaryTimer, &QTimer::timeout, this, &CdAudioDevice::onTrackBoundary);
    m_serverBackTimer.setSingleShot(true);
    m_serverBackTimer.setInterval(kServerBackNoticeMs);
    connect(&m_serverBackTimer, &QTimer::timeout, this, &CdAudioDevice::reasonMayHaveChanged);
    m_readWatch.setInterval(kReadWatchMs);
    m_readWatch.setTimerType(Qt::CoarseTimer);
    connect(&m_readWatch, &QTimer::timeout, this, &CdAudioDevice::lookAtReads);
}

CdAudioDevice::~CdAudioDevice()
{
    close();
}

int CdAudioDevice::modeOf(State state)
{
    switch (state) {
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

void CdAudioDevice::setState(State state)
{
    const int before = modeOf(m_state);
    m_state = state;
    followHeardTrack();
    if (state == State::Playing)
        m_readWatch.start();
    else
        m_readWatch.stop();
    reasonMayHaveChanged();
    if (modeOf(state) != before)
        emit modeChanged(modeOf(state));
}

// Sets the boundary timer for the start of the track after the one heard now, while playing:
// the next track in the play, or the first again where a play that goes round turns.
void CdAudioDevice::followHeardTrack()
{
    if (m_state != State::Playing) {
        m_boundaryTimer.stop();
        return;
    }
    const std::int32_t heard = positionLsn();
    m_heardTrack = trackAt(heard);
    const bool heardPlay = m_play && m_output;
    m_heardPass = heardPlay ? m_play->passAt(m_output->playedBytes()) : 0;
    std::int64_t sectors = 0;
    if (m_heardTrack >= 1 && m_heardTrack < trackCount() && trackStart(m_heardTrack + 1) < m_playEndLsn) {
        sectors = trackStart(m_heardTrack + 1) - heard;
    } else if (m_playGoesRound) {
        // Not started yet: it is followed again when it is.
        if (!heardPlay) {
            m_boundaryTimer.stop();
            return;
        }
        const std::int64_t played = m_output->playedBytes();
        sectors = (m_play->passEndAt(played) - played + kBytesPerSector - 1) / kBytesPerSector;
    } else {
        // A play that ends with this track has no next track to tell of.
        m_boundaryTimer.stop();
        return;
    }
    // A little after the boundary, so that the position has passed it when the timer fires;
    // the output's clock may lag, and the timer then looks again soon.
    constexpr std::int64_t kLateMs = 5;
    sectors = std::max<std::int64_t>(sectors, 0);
    m_boundaryTimer.start(static_cast<int>(std::min<std::int64_t>(sectors * 1000 / kFramesPerSecond + kLateMs, 24 * 3600 * 1000)));
}

void CdAudioDevice::onTrackBoundary()
{
    if (m_state != State::Playing)
        return;
    const int before = m_heardTrack;
    const std::int64_t passBefore = m_heardPass;
    const PlaySource *heard = m_play.get();
    followHeardTrack();
    if (m_heardTrack != before)
        emit heardTrackChanged(m_heardTrack);
    // Unless the track's start made somebody ask for another play (random play jumps).
    if (m_heardPass != passBefore && heard && m_play.get() == heard && m_state == State::Playing)
        emit wentRound();
}

bool CdAudioDevice::open(const QString &designation)
{
    close();
    m_designation = designation;
    std::unique_ptr<CdDrive> drive = m_options.opener ? m_options.opener(designation) : nullptr;
    if (!drive) {
        m_openRefusal = m_explainRefusal ? m_explainRefusal(designation)
                                                 : reasonAbout(ReasonKind::NoDrive, designation);
        reasonMayHaveChanged();
        return false;
    }
    m_drive = std::move(drive);
    ++m_generation;
    const DriveStatus status = m_drive->poll();
    m_driveState = status.state;
    m_driveNotReady = status.notReady;
    m_driveRefusedBy = status.refusedBy;
    switch (status.state) {
    case DriveState::TrayOpen:
        clearDisc(State::TrayOpen);
        break;
    case DriveState::NoDisc:
        clearDisc(State::NoDisc);
        break;
    case DriveState::DiscPresent: {
        const std::optional<TableOfContents> toc = m_drive->readToc();
        takeToc(toc, toc ? m_drive->readText() : std::nullopt);
        break;
    }
    }
    auto interval = m_drive->canChange() ? m_options.watchInterval : std::chrono::milliseconds(0);
    if (!m_drive->hasTray())
        interval *= kImageWatchFactor;
    m_watch.watch(m_drive, status, interval, m_generation);
    return true;
}

void CdAudioDevice::close()
{
    m_openRefusal = {};
    m_driveNotReady = false;
    m_driveRefusedBy = ImageCheck::None;
    m_watch.unwatch();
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
    return std::max(m_trackEnds[static_cast<std::size_t>(index - 1)] - trackStart(index), 0);
}

int CdAudioDevice::trackAt(std::int32_t lsn) const
{
    int found = trackCount() > 0 ? 1 : 0;
    // The early break relies on ascending starts: with 0, 1000 and 5000, sector 4999 stops at
    // track 3 and gives 2.
    for (int i = 2; i <= trackCount(); ++i) {
        if (trackStart(i) > lsn)
            break;
        found = i;
    }
    return found;
}

AudioOutput *CdAudioDevice::output()
{
    if (!m_output && m_options.outputFactory) {
        m_output = m_options.outputFactory();
        if (m_output) {
            m_output->setFinishedHandler([this] { playFinished(); });
            m_output->setVolumeHandler([this](double volume) { takeVolume(volume); });
            m_output->setConditionHandler([this](OutputCondition condition) { takeCondition(condition); });
            if (m_volume)
                m_output->setVolume(*m_volume);
        }
    }
    return m_output.get();
}

void CdAudioDevice::setVolume(double volume)
{
    // clamp would let a NaN through, and since it equals nothing, takeVolume would signal a change
    // on each call.
    if (std::isnan(volume))
        return;
    volume = std::clamp(volume, 0.0, 1.0);
    if (m_output)
        m_output->setVolume(volume);
    takeVolume(volume);
}

void CdAudioDevice::takeVolume(double volume)
{
    // setVolume and the output's handler both end here: the first to bring a value stores and
    // signals it, and the same value told again is dropped.
    if (m_volume == volume)
        return;
    m_volume = volume;
    emit volumeChanged(volume);
}

bool CdAudioDevice::play(std::optional<std::int32_t> fromLsn)
{
    if (m_state != State::Stopped && m_state != State::Playing && m_state != State::Paused)
        return false;
    if (!fromLsn) {
        if (m_state == State::Playing)
            return true;
        if (m_state == State::Paused && m_play) {
            m_output->resume();
            setState(State::Playing);
            return true;
        }
    }
    std::int32_t start = fromLsn.value_or(m_positionLsn);
    // Play after the end of the disc's audio starts it again; on an enhanced CD that end is the
    // first session's, well before the data after it.
    std::int32_t audioEnd = 0;
    for (int i = 1; i <= trackCount(); ++i) {
        if (track(i)->isAudio)
            audioEnd = trackStart(i) + trackLengthSectors(i);
    }
    if (!fromLsn && start >= std::min(audioEnd, m_endLsn))
        start = trackStart(1);

    std::vector<PlaySegment> segments = audioFrom(start);
    if (segments.empty() || !output())
        return false;
    if (m_playsOneTrack) {
        segments.resize(1);
        const int first = trackAt(segments.front().firstLsn);
        const std::int32_t trackEnd = trackStart(first) + trackLengthSectors(first);
        segments.front().endLsn = std::min(segments.front().endLsn, trackEnd);
    }
    std::vector<PlaySegment> round;
    if (m_playsRound && !m_playsOneTrack && track(1)->isAudio)
        round = audioFrom(trackStart(1));

    stopPlayback();
    m_silencedSeen = 0;
    m_readsFailing = false;
    m_playEndLsn = segments.back().endLsn;
    m_positionLsn = segments.front().firstLsn;
    m_requestedPlay = std::move(segments);
    m_playGoesRound = !round.empty();
    m_requestedRound = std::move(round);
    setState(State::Playing);
    if (!m_startQueued) {
        m_startQueued = true;
        QMetaObject::invokeMethod(this, &CdAudioDevice::startRequestedPlay, Qt::QueuedConnection);
    }
    emit playRequested();
    return true;
}

// Back on the event loop: the last play asked for, if it still stands, gets its engine and
// its stream.
void CdAudioDevice::startRequestedPlay()
{
    m_startQueued = false;
    if (!m_requestedPlay)
        return;
    std::vector<PlaySegment> segments = std::move(*m_requestedPlay);
    m_requestedPlay.reset();
    AudioOutput *out = output();
    auto play = std::make_unique<PlaySource>(m_drive, std::move(segments), m_options.tuning, m_reader,
                                             std::move(m_requestedRound));
    m_requestedRound.clear();
    if (!out || !out->start(*play)) {
        play->cancel();
        setState(State::Stopped);
        return;
    }
    m_play = std::move(play);
    // The turn of a play that goes round is timed from what its output has heard.
    if (m_playGoesRound)
        followHeardTrack();
}

// The disc's audio from `start` to the end of the last audio track, data tracks stepped over.
std::vector<PlaySegment> CdAudioDevice::audioFrom(std::int32_t start) const
{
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
    return segments;
}

bool CdAudioDevice::pause()
{
    if (m_state == State::Paused)
        return true;
    if (m_state != State::Playing)
        return false;
    if (m_requestedPlay) {
        // Not started yet: it stays where it would have started, and Play starts it there.
        m_requestedPlay.reset();
        m_requestedRound.clear();
        setState(State::Paused);
        return true;
    }
    if (!m_play)
        return false;
    m_positionLsn = positionLsn();
    m_output->pause();
    setState(State::Paused);
    return true;
}

bool CdAudioDevice::stop()
{
    if (m_state != State::Stopped && m_state != State::Playing && m_state != State::Paused)
        return false;
    stopPlayback();
    m_positionLsn = trackStart(1);
    setState(State::Stopped);
    return true;
}

bool CdAudioDevice::eject()
{
    if (!hasTray())
        return false;
    const bool isOpen = m_state == State::TrayOpen || m_driveState == DriveState::TrayOpen;
    m_watch.request(isOpen ? TrayCommand::Close : TrayCommand::Open);
    return true;
}

int CdAudioDevice::mode() const
{
    return modeOf(m_state);
}

std::int32_t CdAudioDevice::positionLsn() const
{
    if (m_state == State::Playing && m_play && m_output)
        return m_play->sectorAt(m_output->playedBytes());
    return m_positionLsn;
}

void CdAudioDevice::checkDrive()
{
    if (!m_drive)
        return;
    DriveStatus last{m_driveState, false, m_driveNotReady, m_driveRefusedBy};
    if (auto report = DriveWatch::look(*m_drive, last))
        applyReport(*report);
}

void CdAudioDevice::applyReport(const DriveReport &report)
{
    const std::uint64_t changesBefore = m_discChanges;
    const DriveState wasState = m_driveState;
    m_driveState = report.status.state;
    m_driveNotReady = report.status.notReady;
    m_driveRefusedBy = report.status.refusedBy;
    reasonMayHaveChanged();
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
        // The same disc told as changed while paused (taken out and put back with the tray
        // closed) keeps its pause, so that Play goes on where it was.
        if (m_state == State::Paused && report.toc && holds(*report.toc))
            break;
        if (report.status.discChanged || wasState != DriveState::DiscPresent || m_state == State::TrayOpen
            || m_state == State::NoDisc)
            takeToc(report.toc, report.text);
        break;
    }
    if (m_discChanges != changesBefore)
        emit discChanged();
}

// Whether `toc` is the table of the disc the device holds: same tracks, same ends.
bool CdAudioDevice::holds(const TableOfContents &toc) const
{
    if (toc.tracks.size() != m_tracks.size() || toc.leadOutLsn != m_endLsn)
        return false;
    for (std::size_t i = 0; i < m_trackEnds.size(); ++i) {
        if (std::clamp(trackEndLsn(toc, i), m_tracks[i].startLsn, m_endLsn) != m_trackEnds[i])
            return false;
    }
    return std::equal(m_tracks.begin(), m_tracks.end(), toc.tracks.begin(), [](const TocEntry &a, const TocEntry &b) {
        return a.number == b.number && a.startLsn == b.startLsn && a.isAudio == b.isAudio;
    });
}

void CdAudioDevice::takeToc(const std::optional<TableOfContents> &toc, std::optional<DiscText> text)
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
    m_trackEnds.clear();
    for (std::size_t i = 0; i < count; ++i)
        m_trackEnds.push_back(std::clamp(trackEndLsn(*toc, i), m_tracks[i].startLsn, m_endLsn));
    m_text = std::move(text);
    if (m_text && m_text->tracks.size() > count)
        m_text->tracks.resize(count);
    ++m_discChanges;
    m_positionLsn = trackStart(1);
    setState(State::Stopped);
}

void CdAudioDevice::clearDisc(State state)
{
    stopPlayback();
    m_tracks.clear();
    m_trackEnds.clear();
    m_text.reset();
    ++m_discChanges;
    m_endLsn = 0;
    m_positionLsn = 0;
    setState(state);
}

// Returns at once, whatever the reader is doing: the engine is cancelled and left to it. A
// play asked for but not started yet is dropped.
void CdAudioDevice::stopPlayback()
{
    m_requestedPlay.reset();
    m_requestedRound.clear();
    m_playGoesRound = false;
    if (m_output)
        m_output->stop();
    if (m_play)
        m_play->cancel();
    m_play.reset();
}

// The output heard the last of the play.
void CdAudioDevice::playFinished()
{
    if (m_state != State::Playing || !m_play)
        return;
    m_positionLsn = m_play->sectorAt(m_play->totalBytes());
    stopPlayback();
    setState(State::Stopped);
    emit playedToEnd();
}

void CdAudioDevice::takeCondition(OutputCondition condition)
{
    m_outputSilent = condition == OutputCondition::Silent;
    if (condition == OutputCondition::ServerBack)
        m_serverBackTimer.start();
    else
        m_serverBackTimer.stop();
    reasonMayHaveChanged();
}

// Once a second while playing: whether the reader has had to play sectors as silence lately.
void CdAudioDevice::lookAtReads()
{
    if (!m_play)
        return;
    const auto now = std::chrono::steady_clock::now();
    const std::int64_t silenced = m_play->silencedSectors();
    if (silenced > m_silencedSeen) {
        m_silencedSeen = silenced;
        m_lastSilenced = now;
    }
    const bool failing = m_silencedSeen >= kFailingSectors && now - m_lastSilenced < kFailingFor;
    if (failing != m_readsFailing) {
        m_readsFailing = failing;
        reasonMayHaveChanged();
    }
}

PlayerReason CdAudioDevice::reason() const
{
    const auto about = [this](ReasonKind kind) { return reasonAbout(kind, m_designation); };
    switch (m_state) {
    case State::Closed:
        return m_openRefusal;
    case State::TrayOpen:
        return about(ReasonKind::TrayOpen);
    case State::NoDisc:
        if (m_driveRefusedBy != ImageCheck::None) {
            PlayerReason refused = about(ReasonKind::ImageRefused);
            refused.check = m_driveRefusedBy;
            return refused;
        }
        return about(m_driveNotReady ? ReasonKind::NotReady : ReasonKind::NoDisc);
    case State::Stopped:
    case State::Playing:
    case State::Paused:
        break;
    }
    if (std::none_of(m_tracks.begin(), m_tracks.end(), [](const TocEntry &entry) { return entry.isAudio; }))
        return about(ReasonKind::DataDisc);
    // Silence is told while paused and between plays too, so that a pause, a Stop or the disc's
    // start again do not tell it again: only a server that answers ends it.
    if (m_state == State::Stopped)
        return m_outputSilent ? about(ReasonKind::NoSoundServer) : PlayerReason{};
    if (m_readsFailing)
        return about(ReasonKind::ReadFailing);
    if (m_outputSilent)
        return about(ReasonKind::NoSoundServer);
    if (m_serverBackTimer.isActive())
        return about(ReasonKind::SoundServerBack);
    return {};
}

void CdAudioDevice::reasonMayHaveChanged()
{
    if (m_reasonQueued)
        return;
    m_reasonQueued = true;
    QMetaObject::invokeMethod(this, &CdAudioDevice::tellReason, Qt::QueuedConnection);
}

void CdAudioDevice::tellReason()
{
    m_reasonQueued = false;
    const PlayerReason now = reason();
    if (m_toldReason == now)
        return;
    m_toldReason = now;
    emit reasonChanged(now);
}

}  // namespace rondalin
