// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

#include "desktop/player_window.h"

namespace rondalin {

// The MPRIS2 player interface over the window. Commands press the transport buttons, so that
// the window's handlers run exactly as for a click; shuffle is the toolbar's random-play
// switch. The disc repeats, so the loop status is "Playlist".
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(QString LoopStatus READ LoopStatus WRITE setLoopStatus)
    Q_PROPERTY(double Rate READ Rate WRITE setRate)
    Q_PROPERTY(bool Shuffle READ Shuffle WRITE setShuffle)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ MinimumRate)
    Q_PROPERTY(double MaximumRate READ MaximumRate)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)

public:
    // What the listener's view depends on; when it differs, some property has changed.
    struct State {
        int mode = 0;
        int track = 0;
        int tracks = 0;
        std::int32_t trackLength = 0;
        bool random = false;
        std::uint64_t disc = 0;  // the device's count of disc changes: new titles, same shape
        std::uint64_t onlineTitles = 0;  // the count of changes of the titles looked up online
        double volume = 1.0;
        bool operator==(const State &) const = default;
    };

    // `service` is the object registered on the bus. `changed` is called after a command
    // from the bus that may have changed what the properties say.
    MprisPlayerAdaptor(QObject *service, PlayerWindow &window, std::function<void()> changed);

    static State state(const NowPlaying &now);
    // Every property that can change, by name, as PropertiesChanged carries them.
    QVariantMap changeableProperties(const NowPlaying &now) const;

    QString PlaybackStatus() const;
    QString LoopStatus() const { return QStringLiteral("Playlist"); }
    // The disc always repeats: nothing else to set.
    void setLoopStatus(const QString &) {}
    // Only the normal speed is played. 0 is taken as Pause, as MPRIS asks; any other rate is
    // ignored.
    double Rate() const { return 1.0; }
    void setRate(double rate);
    bool Shuffle() const;
    void setShuffle(bool on);
    QVariantMap Metadata() const;
    // Our stream's volume on the sound server, on its own scale (0.5 is its mixer's 50 %).
    // More than 1 is taken as 1, less than 0 as 0; what is no number or infinite is ignored.
    double Volume() const { return m_window.nowPlaying().volume; }
    void setVolume(double volume);
    qlonglong Position() const;
    double MinimumRate() const { return 1.0; }
    double MaximumRate() const { return 1.0; }
    bool CanGoNext() const { return m_window.nowPlaying().holdsDisc; }
    bool CanGoPrevious() const { return m_window.nowPlaying().holdsDisc; }
    bool CanPlay() const { return m_window.nowPlaying().holdsDisc; }
    bool CanPause() const { return m_window.nowPlaying().holdsDisc; }
    // A place inside the running track can be played from while it plays or is paused.
    bool CanSeek() const { return canSeek(m_window.nowPlaying()); }
    bool CanControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath &trackId, qlonglong position);
    void OpenUri(const QString &uri);

signals:
    void Seeked(qlonglong position);

private:
    bool isPlaying() const;
    static QString playbackStatus(int mode);
    static bool canSeek(const NowPlaying &now);
    // Plays the running track from `position` microseconds into it and tells listeners.
    void playFromPosition(const NowPlaying &now, qlonglong position);
    QVariantMap metadata(const NowPlaying &now) const;

    PlayerWindow &m_window;
    std::function<void()> m_changed;
};

}  // namespace rondalin
