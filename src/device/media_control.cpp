// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/media_control.h"

#include <algorithm>

#include "disc/packed_time.h"

namespace rondalin {

MediaControl::MediaControl(DeviceOptions options, QObject *parent)
    : QObject(parent), m_device(std::move(options))
{
    m_statusTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_statusTimer, &QTimer::timeout, this, &MediaControl::onStatusTimer);
    connect(&m_device, &CdAudioDevice::modeChanged, this, &MediaControl::modeChanged);
    connect(&m_device, &CdAudioDevice::discChanged, this, &MediaControl::discChanged);
    // Starts the timer at once, before a device is opened; ticks do nothing until the mode leaves
    // not ready.
    setUpdateInterval(m_updateInterval);
}

MediaControl::~MediaControl()
{
    // The device goes after this object's own part; nothing it says on closing reaches us.
    m_device.disconnect(this);
}

bool MediaControl::setCommand(const QString &word)
{
    // Kept even when the word matches no command, which then fails with error 1.
    m_command = word;
    m_statusReading.reset();
    const auto is = [&word](const char *command) {
        return word.compare(QLatin1String(command), Qt::CaseInsensitive) == 0;
    };
    bool ok = false;
    if (is("Open")) {
        ok = m_device.open(m_fileName);
        // A From written before Open is dropped even if opening fails, so the next Play has no
        // requested place.
        m_fromPending = false;
    } else if (is("Close")) {
        m_device.close();
        ok = true;
    } else if (is("Stop")) {
        ok = m_device.stop();
    } else if (is("Play")) {
        ok = playFromRequest();
    } else if (is("Pause")) {
        ok = m_device.pause();
    } else if (is("Eject")) {
        ok = m_device.eject();
    }
    m_error = ok ? 0 : 1;
    return ok;
}

void MediaControl::setFrom(std::uint32_t from)
{
    m_from = from;
    m_fromPending = true;
}

void MediaControl::setTimeFormat(int format)
{
    if (isTimeFormat(format))
        m_timeFormat = format;
}

void MediaControl::setTrack(int track)
{
    m_track = track;
    // Counts writes, not changes: a handler that sets Track to the value it already has still
    // stops the button's own step.
    ++m_trackWrites;
}

void MediaControl::setUpdateInterval(int milliseconds)
{
    m_updateInterval = std::max(milliseconds, 0);
    // A QTimer started with 0 would fire on every pass of the event loop, so 0, or a negative
    // value raised to 0, stops it instead.
    if (m_updateInterval == 0)
        m_statusTimer.stop();
    else
        m_statusTimer.start(m_updateInterval);
}

void MediaControl::updateStatusNow()
{
    if (m_updateInterval == 0)
        return;
    // Restarted before the event is raised, so that an interval set by a handler stands.
    m_statusTimer.start(m_updateInterval);
    onStatusTimer();
}

void MediaControl::onStatusTimer()
{
    // No status while nothing is there to report on: no device open, or an empty closed drive.
    if (Mode() == kModeNotReady)
        return;
    const std::int32_t lsn = m_device.positionLsn();
    m_statusReading = HeardPosition{lsn, m_device.trackAt(lsn)};
    emit StatusUpdate();
    m_statusReading.reset();
}

HeardPosition MediaControl::heard() const
{
    if (m_statusReading)
        return *m_statusReading;
    const std::int32_t lsn = m_device.positionLsn();
    return {lsn, m_device.trackAt(lsn)};
}

std::uint32_t MediaControl::Position() const
{
    const HeardPosition now = heard();
    return encodePosition(m_timeFormat, {now.lsn, now.track, m_device.trackStart(now.track)});
}

std::uint32_t MediaControl::TrackLength() const
{
    if (!m_device.track(m_track))
        return 0;
    return encodeLength(m_device.trackLengthSectors(m_track));
}

// Plays from From when it was written since the last play, else from where the disc stands.
// A From that names no place on the disc fails the command and changes nothing.
bool MediaControl::playFromRequest()
{
    if (!m_fromPending)
        return m_device.play(std::nullopt);
    // A From that could not be played does not stand for the next Play.
    m_fromPending = false;
    const FromRequest request = decodeFrom(m_timeFormat, m_from);
    std::int64_t lsn = request.offset;
    if (m_timeFormat == kFormatTmsf) {
        const int t = request.track;
        if (!m_device.track(t) || (request.offset > 0 && request.offset >= m_device.trackLengthSectors(t)))
            return false;
        lsn = m_device.trackStart(t) + request.offset;
    }
    const int tracks = m_device.trackCount();
    if (tracks == 0 || lsn < m_device.trackStart(1)
        || lsn >= m_device.trackStart(tracks) + m_device.trackLengthSectors(tracks))
        return false;
    return m_device.play(static_cast<std::int32_t>(lsn));
}

bool MediaControl::playTrackFrom(int track, std::int32_t sectors)
{
    m_command = QStringLiteral("Play");
    m_statusReading.reset();
    m_fromPending = false;
    const TocEntry *entry = m_device.track(track);
    bool ok = entry && entry->isAudio && sectors >= 0 && sectors < m_device.trackLengthSectors(track);
    if (ok) {
        const std::int32_t start = m_device.trackStart(track);
        m_from = encodePosition(m_timeFormat, {start + sectors, track, start});
        ok = m_device.play(start + sectors);
    }
    m_error = ok ? 0 : 1;
    return ok;
}

bool MediaControl::playTrack(int track)
{
    if (!m_device.track(track))
        return false;
    setTrack(track);
    m_fromPending = false;
    return m_device.play(m_device.trackStart(track));
}

// The audio track after `track`, or before it; 0 when there is none. A data track has
// nothing to play and is stepped over.
int MediaControl::audioTrackBeside(int track, int step) const
{
    for (int t = track + step; t >= 1 && t <= Tracks(); t += step) {
        if (const TocEntry *entry = m_device.track(t); entry && entry->isAudio)
            return t;
    }
    return 0;
}

void MediaControl::stepForward()
{
    if (m_track >= 0 && m_track < Tracks()) {
        if (const int next = audioTrackBeside(m_track, +1))
            playTrack(next);
    }
}

void MediaControl::stepBack(std::int32_t pressedAtLsn)
{
    // Within the first two seconds of a track, Prev goes to the one before; later it
    // leaves the handler's restart of the track standing.
    constexpr std::int32_t kRestartWindow = 2 * kFramesPerSecond;
    if (m_track <= 1 || m_track > Tracks())
        return;
    if (pressedAtLsn - m_device.trackStart(m_track) < kRestartWindow) {
        if (const int before = audioTrackBeside(m_track, -1))
            playTrack(before);
    }
}

void MediaControl::press(Button which)
{
    m_statusReading.reset();
    qint16 cancel = 0;
    const unsigned writesBefore = m_trackWrites;
    switch (which) {
    case Button::Prev: {
        // Read before the event, since a handler that restarts the track would move the position.
        const std::int32_t pressedAt = m_device.positionLsn();
        emit PrevClick(cancel);
        if (cancel == 0 && m_trackWrites == writesBefore)
            stepBack(pressedAt);
        break;
    }
    case Button::Next:
        emit NextClick(cancel);
        if (cancel == 0 && m_trackWrites == writesBefore)
            stepForward();
        break;
    case Button::Play:
        setCommand(QStringLiteral("Play"));
        emit PlayCompleted(m_error);
        break;
    case Button::Pause:
        emit PauseClick(cancel);
        if (cancel == 0)
            setCommand(QStringLiteral("Pause"));
        break;
    case Button::Stop:
        setCommand(QStringLiteral("Stop"));
        emit StopCompleted(m_error);
        break;
    case Button::Eject:
        setCommand(QStringLiteral("Eject"));
        break;
    }
}

}  // namespace rondalin
