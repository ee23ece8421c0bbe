#include "desktop/mpris_player_adaptor.h"

#include <algorithm>
#include <utility>

#include "app/form.h"
#include "disc/disc_text.h"
#include "disc/packed_time.h"

namespace rondalin {

namespace {

constexpr qlonglong kMicrosecondsPerSecond = 1'000'000;
constexpr int kRandomToolbarButton = 3;

qlonglong sectorsToMicroseconds(std::int64_t sectors)
{
    return std::max<qlonglong>(0, static_cast<qlonglong>(sectors) * kMicrosecondsPerSecond / kFramesPerSecond);
}

// The object path that names a track in Metadata and SetPosition.
QString trackObjectPath(int track)
{
    return QStringLiteral("/io/github/rondalin/track/%1").arg(track);
}

}  // namespace

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject *service, Form &form, std::function<void()> changed)
    : QDBusAbstractAdaptor(service), m_form(form), m_changed(std::move(changed))
{
}

bool MprisPlayerAdaptor::hasDisc() const
{
    const int mode = m_form.M->Mode();
    return mode == kModeStopped || mode == kModePlaying || mode == kModePaused;
}

bool MprisPlayerAdaptor::isPlaying() const
{
    return m_form.M->Mode() == kModePlaying;
}

// Read from the position rather than from Track, which the window's handlers use as their
// own working value (loading a disc walks it over every track).
int MprisPlayerAdaptor::currentTrack() const
{
    const CdAudioDevice &device = m_form.M->device();
    if (!hasDisc() || device.trackCount() == 0)
        return 0;
    return device.trackAt(device.positionLsn());
}

MprisPlayerAdaptor::State MprisPlayerAdaptor::state() const
{
    const CdAudioDevice &device = m_form.M->device();
    const int track = currentTrack();
    return {m_form.M->Mode(), track, device.trackCount(), track > 0 ? device.trackLengthSectors(track) : 0,
            m_form.RandomFlag, device.discChanges()};
}

QVariantMap MprisPlayerAdaptor::changeableProperties() const
{
    return {
        {QStringLiteral("PlaybackStatus"), PlaybackStatus()},
        {QStringLiteral("Metadata"), Metadata()},
        {QStringLiteral("Shuffle"), Shuffle()},
        {QStringLiteral("CanGoNext"), CanGoNext()},
        {QStringLiteral("CanGoPrevious"), CanGoPrevious()},
        {QStringLiteral("CanPlay"), CanPlay()},
        {QStringLiteral("CanPause"), CanPause()},
        {QStringLiteral("CanSeek"), CanSeek()},
    };
}

QString MprisPlayerAdaptor::PlaybackStatus() const
{
    switch (m_form.M->Mode()) {
    case kModePlaying:
        return QStringLiteral("Playing");
    case kModePaused:
        return QStringLiteral("Paused");
    default:
        return QStringLiteral("Stopped");
    }
}

bool MprisPlayerAdaptor::Shuffle() const
{
    return m_form.RandomFlag == 1;
}

// Through the toolbar's own command, so that its button shows the new state.
void MprisPlayerAdaptor::setShuffle(bool on)
{
    if (on != Shuffle())
        m_form.trackList.Toolbar1_ButtonClick(kRandomToolbarButton);
    m_changed();
}

QVariantMap MprisPlayerAdaptor::Metadata() const
{
    const int track = currentTrack();
    if (track < 1)
        return {{QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
    const CdAudioDevice &device = m_form.M->device();
    const TrackNames titles = trackNames(device.text(), track);
    QVariantMap metadata{
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(QDBusObjectPath(trackObjectPath(track)))},
        {QStringLiteral("mpris:length"), sectorsToMicroseconds(device.trackLengthSectors(track))},
        {QStringLiteral("xesam:trackNumber"), track},
        {QStringLiteral("xesam:title"), titles.title},
    };
    if (!titles.performer.isEmpty())
        metadata.insert(QStringLiteral("xesam:artist"), QStringList{titles.performer});
    if (!titles.album.isEmpty())
        metadata.insert(QStringLiteral("xesam:album"), titles.album);
    return metadata;
}

qlonglong MprisPlayerAdaptor::Position() const
{
    const int track = currentTrack();
    if (track < 1)
        return 0;
    const CdAudioDevice &device = m_form.M->device();
    return sectorsToMicroseconds(std::int64_t{device.positionLsn()} - device.trackStart(track));
}

void MprisPlayerAdaptor::Next()
{
    m_form.pressMediaButton(MediaControl::Button::Next);
    m_changed();
}

void MprisPlayerAdaptor::Previous()
{
    const int before = currentTrack();
    m_form.pressMediaButton(MediaControl::Button::Prev);
    // Later than two seconds into a track, Prev starts it again: the position jumped back.
    if (before > 0 && currentTrack() == before)
        emit Seeked(Position());
    m_changed();
}

// Pause, Play and PlayPause do nothing where the player already is what they ask for.
void MprisPlayerAdaptor::Pause()
{
    if (isPlaying())
        m_form.pressMediaButton(MediaControl::Button::Pause);
    m_changed();
}

void MprisPlayerAdaptor::PlayPause()
{
    m_form.pressMediaButton(isPlaying() ? MediaControl::Button::Pause : MediaControl::Button::Play);
    m_changed();
}

void MprisPlayerAdaptor::Stop()
{
    m_form.pressMediaButton(MediaControl::Button::Stop);
    m_changed();
}

void MprisPlayerAdaptor::Play()
{
    if (!isPlaying())
        m_form.pressMediaButton(MediaControl::Button::Play);
    m_changed();
}

bool MprisPlayerAdaptor::CanSeek() const
{
    const int mode = m_form.M->Mode();
    return (mode == kModePlaying || mode == kModePaused) && currentTrack() > 0;
}

void MprisPlayerAdaptor::playFromPosition(qlonglong position)
{
    const int track = currentTrack();
    CdAudioDevice &device = m_form.M->device();
    const std::int64_t sector = std::int64_t{device.trackStart(track)} + position * kFramesPerSecond / kMicrosecondsPerSecond;
    if (device.play(static_cast<std::int32_t>(sector)))
        emit Seeked(Position());
    m_changed();
}

// Past the end of the track is the next track, as MPRIS asks; before its start is its start.
void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    if (!CanSeek())
        return;
    const qlonglong length = sectorsToMicroseconds(m_form.M->device().trackLengthSectors(currentTrack()));
    const qlonglong position = std::max<qlonglong>(0, Position() + offset);
    if (position >= length) {
        Next();
        return;
    }
    playFromPosition(position);
}

// Only for the track being heard, at a place inside it; anything else is ignored, as MPRIS
// asks.
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &trackId, qlonglong position)
{
    if (!CanSeek() || trackId.path() != trackObjectPath(currentTrack()))
        return;
    if (position < 0 || position >= sectorsToMicroseconds(m_form.M->device().trackLengthSectors(currentTrack())))
        return;
    playFromPosition(position);
}

// Other media cannot be opened: the player plays the disc in the drive.
void MprisPlayerAdaptor::OpenUri(const QString &uri)
{
    Q_UNUSED(uri);
}

}  // namespace rondalin
