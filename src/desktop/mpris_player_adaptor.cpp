// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/mpris_player_adaptor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QUrl>

#include "desktop/player_icon.h"
#include "disc/packed_time.h"

namespace rondalin {

namespace {

constexpr qlonglong kMicrosecondsPerSecond = 1'000'000;

// Multiplying before dividing keeps the fraction of a second: at 75 frames a second, 100 sectors
// give 1,333,333. A negative count gives 0.
qlonglong sectorsToMicroseconds(std::int64_t sectors)
{
    return std::max<qlonglong>(0, static_cast<qlonglong>(sectors) * kMicrosecondsPerSecond / kFramesPerSecond);
}

// For a place inside a track only, which keeps the product far from the end of the type and
// the result within the track's sectors.
std::int32_t microsecondsToSectors(qlonglong microseconds)
{
    return static_cast<std::int32_t>(microseconds * kFramesPerSecond / kMicrosecondsPerSecond);
}

// The object path that names a track in Metadata and SetPosition.
QString trackObjectPath(int track)
{
    return QStringLiteral("/io/github/rondalin/track/%1").arg(track);
}

}  // namespace

// The window must outlive this object, and `changed` must hold a function, since it is called
// without a test.
MprisPlayerAdaptor::MprisPlayerAdaptor(QObject *service, PlayerWindow &window, std::function<void()> changed)
    : QDBusAbstractAdaptor(service), m_window(window), m_changed(std::move(changed))
{
}

bool MprisPlayerAdaptor::isPlaying() const
{
    return m_window.nowPlaying().mode == kModePlaying;
}

// Without a track the length counts as 0, so a leftover value cannot pass for a change.
MprisPlayerAdaptor::State MprisPlayerAdaptor::state(const NowPlaying &now)
{
    return {now.mode, now.track, now.tracks, now.track > 0 ? now.trackLengthSectors : 0, now.randomPlay,
            now.discChanges, now.onlineTitleChanges, now.volume};
}

// The keys must match the names of the declared properties. Position is left out: MPRIS has
// listeners work it out themselves and tells them of jumps through Seeked.
QVariantMap MprisPlayerAdaptor::changeableProperties(const NowPlaying &now) const
{
    return {
        {QStringLiteral("PlaybackStatus"), playbackStatus(now.mode)},
        {QStringLiteral("Metadata"), metadata(now)},
        {QStringLiteral("Shuffle"), now.randomPlay},
        {QStringLiteral("CanGoNext"), now.holdsDisc},
        {QStringLiteral("CanGoPrevious"), now.holdsDisc},
        {QStringLiteral("CanPlay"), now.holdsDisc},
        {QStringLiteral("CanPause"), now.holdsDisc},
        {QStringLiteral("CanSeek"), canSeek(now)},
        {QStringLiteral("Volume"), now.volume},
    };
}

QString MprisPlayerAdaptor::playbackStatus(int mode)
{
    switch (mode) {
    case kModePlaying:
        return QStringLiteral("Playing");
    case kModePaused:
        return QStringLiteral("Paused");
    // Any other mode, whatever the device is doing, reads as stopped.
    default:
        return QStringLiteral("Stopped");
    }
}

QString MprisPlayerAdaptor::PlaybackStatus() const
{
    return playbackStatus(m_window.nowPlaying().mode);
}

bool MprisPlayerAdaptor::Shuffle() const
{
    return m_window.nowPlaying().randomPlay;
}

void MprisPlayerAdaptor::setShuffle(bool on)
{
    m_window.setRandomPlay(on);
    m_changed();
}

// A number from the bus can be anything; the window is only handed one on its scale.
void MprisPlayerAdaptor::setVolume(double volume)
{
    if (!std::isfinite(volume))
        return;
    m_window.setVolume(volume <= 0.0 ? 0.0 : std::min(volume, 1.0));
    m_changed();
}

void MprisPlayerAdaptor::setRate(double rate)
{
    if (rate == 0.0)
        Pause();
}

QVariantMap MprisPlayerAdaptor::Metadata() const
{
    return metadata(m_window.nowPlaying());
}

QVariantMap MprisPlayerAdaptor::metadata(const NowPlaying &now) const
{
    const int track = now.track;
    if (track < 1)
        return {{QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
    const TrackNames titles = m_window.trackTitles(track);
    QVariantMap metadata{
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(QDBusObjectPath(trackObjectPath(track)))},
        {QStringLiteral("mpris:length"), sectorsToMicroseconds(now.trackLengthSectors)},
        {QStringLiteral("xesam:trackNumber"), track},
        {QStringLiteral("xesam:title"), titles.title},
    };
    if (!titles.performer.isEmpty())
        metadata.insert(QStringLiteral("xesam:artist"), QStringList{titles.performer});
    if (!titles.album.isEmpty())
        metadata.insert(QStringLiteral("xesam:album"), titles.album);
    if (const QString address = m_window.trackAddress(track); !address.isEmpty())
        metadata.insert(QStringLiteral("xesam:url"), address);
    // The release's cover where one was found, else the player's own disc, so that a desktop's
    // widget shows a disc rather than its generic note.
    const QString cover = m_window.coverArtFile();
    const QString art = cover.isEmpty() ? playerIconFile() : cover;
    if (!art.isEmpty())
        metadata.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(art).toString(QUrl::FullyEncoded));
    return metadata;
}

qlonglong MprisPlayerAdaptor::Position() const
{
    const NowPlaying now = m_window.nowPlaying();
    return now.track < 1 ? 0 : sectorsToMicroseconds(now.sectorsIntoTrack);
}

void MprisPlayerAdaptor::Next()
{
    m_window.pressMediaButton(TransportButton::Next);
    m_changed();
}

void MprisPlayerAdaptor::Previous()
{
    const int before = m_window.nowPlaying().track;
    m_window.pressMediaButton(TransportButton::Prev);
    // Later than two seconds into a track, Prev starts it again: the position jumped back.
    const NowPlaying after = m_window.nowPlaying();
    if (before > 0 && after.track == before)
        emit Seeked(sectorsToMicroseconds(after.sectorsIntoTrack));
    m_changed();
}

// Pause, Play and PlayPause do nothing where the player already is what they ask for.
void MprisPlayerAdaptor::Pause()
{
    if (isPlaying())
        m_window.pressMediaButton(TransportButton::Pause);
    m_changed();
}

void MprisPlayerAdaptor::PlayPause()
{
    m_window.pressMediaButton(isPlaying() ? TransportButton::Pause : TransportButton::Play);
    m_changed();
}

void MprisPlayerAdaptor::Stop()
{
    m_window.pressMediaButton(TransportButton::Stop);
    m_changed();
}

void MprisPlayerAdaptor::Play()
{
    if (!isPlaying())
        m_window.pressMediaButton(TransportButton::Play);
    m_changed();
}

bool MprisPlayerAdaptor::canSeek(const NowPlaying &now)
{
    return (now.mode == kModePlaying || now.mode == kModePaused) && now.track > 0;
}

void MprisPlayerAdaptor::playFromPosition(const NowPlaying &now, qlonglong position)
{
    const std::int32_t sectors = microsecondsToSectors(position);
    if (m_window.playFromPlaceInTrack(now.track, sectors))
        emit Seeked(sectorsToMicroseconds(sectors));
    m_changed();
}

// Past the end of the track is the next track, as MPRIS asks; before its start is its start.
void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    const NowPlaying now = m_window.nowPlaying();
    if (!canSeek(now))
        return;
    // The offset may be any 64-bit number: it is compared with the room before and after the
    // position, never added to it unchecked.
    const qlonglong position = sectorsToMicroseconds(now.sectorsIntoTrack);
    const qlonglong length = sectorsToMicroseconds(now.trackLengthSectors);
    qlonglong target = 0;
    if (offset >= length - position)
        target = length;
    else if (offset > -position)
        target = position + offset;
    if (target >= length) {
        Next();
        return;
    }
    playFromPosition(now, target);
}

// Only for the track being heard, at a place inside it; anything else is ignored, as MPRIS
// asks.
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &trackId, qlonglong position)
{
    const NowPlaying now = m_window.nowPlaying();
    // A listener may still hold the id of a track that has since ended; its request must not move
    // the track now playing.
    if (!canSeek(now) || trackId.path() != trackObjectPath(now.track))
        return;
    // Unlike Seek, a place outside the track is neither clamped nor passed on to the next one.
    if (position < 0 || position >= sectorsToMicroseconds(now.trackLengthSectors))
        return;
    playFromPosition(now, position);
}

// A disc image given as a file:// URI is opened and played as a drive picked in the drive box;
// anything else is not a disc the player can open, and nothing happens, as MPRIS allows.
void MprisPlayerAdaptor::OpenUri(const QString &uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    const QString path = url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
    const QString name = path.toLower();
    if (!path.isEmpty() && (name.endsWith(QLatin1String(".cue")) || name.endsWith(QLatin1String(".toc"))))
        m_window.openImage(path);
}

}  // namespace rondalin
