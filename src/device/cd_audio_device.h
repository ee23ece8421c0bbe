// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

#include "device/audio/audio_output.h"
#include "device/drives/cd_drive.h"
#include "device/drives/drive_watch.h"
#include "device/play_source.h"
#include "device/playback_engine.h"
#include "device/sector_reader.h"
#include "disc/disc_limits.h"
#include "disc/reason.h"
#include "disc/transport.h"

namespace rondalin {

constexpr int kImageWatchFactor = 3;

struct DeviceOptions {
    DriveOpener opener;
    // Called once, at the first play: the device keeps one output for its life.
    AudioOutputFactory outputFactory;
    // How often a drive that can change is looked at for tray and disc changes; 0 looks only
    // when asked (checkDrive), which is what tests use to keep time in their own hands. A disc
    // image, which changes only when somebody rewrites or removes its files, is looked at
    // kImageWatchFactor times less often: on a quiet machine each wake-up of a thread costs
    // more than the look it makes.
    std::chrono::milliseconds watchInterval{1000};
    EngineTuning tuning;
};

// The CD audio device under the media control: the open drive, its table of contents,
// playback and position, in sectors. Lives on the window's thread and never waits there for
// the drive beyond opening it and reading its table of contents: sectors are read by the
// reader thread, tray commands and the watch for changes run on the drive's own thread.
class CdAudioDevice : public QObject {
    Q_OBJECT

public:
    explicit CdAudioDevice(DeviceOptions options, QObject *parent = nullptr);
    ~CdAudioDevice() override;

    bool open(const QString &designation);
    // Says why the opener opened nothing; without it, nothing there counts as no drive.
    void setRefusalExplainer(RefusalExplainer explain) { m_explainRefusal = std::move(explain); }
    void close();
    bool isOpen() const { return m_drive != nullptr; }

    // Plays from `fromLsn`, or from the current position (resuming a pause) when not given,
    // through the following audio tracks to the end of the last one. The mode and position
    // answer for the new play at once, but its sectors are read and its sound-server stream
    // made only when control returns to the event loop, and only for the last play asked for
    // by then: a handler that restarts a track and the step a transport button takes by
    // itself afterwards make one play, not two. A stop, pause, close or disc change before
    // then drops or holds the start it was waiting for.
    bool play(std::optional<std::int32_t> fromLsn);
    // From the next play on, a play ends with the audio track it begins in (random play, which
    // chooses the next track itself, so that the next one in order is never heard first).
    void setPlaysOneTrack(bool on) { m_playsOneTrack = on; }
    // From the next play on, a play that reaches the end of the disc's audio goes on from the
    // first track's start, round and round, as one play: nothing is heard between the last
    // sector and the first, and the play never ends by itself. Not for a play of one track,
    // nor on a disc whose first track holds no audio.
    void setPlaysRound(bool on) { m_playsRound = on; }
    bool pause();
    bool stop();
    // Asks the drive to open its tray, or to close it when it is open. The drive answers on
    // its own thread; the mode changes when it has done so, and not at all when it refuses.
    // False at once, asking nothing, where there is no tray (a disc image).
    bool eject();
    // Whether what is open has a tray that Eject moves; false with nothing open.
    bool hasTray() const { return m_drive && m_drive->hasTray(); }

    // The open drive's vendor and model; none for an image or nothing open.
    std::optional<DriveIdentity> driveIdentity() const { return m_drive ? m_drive->identity() : std::nullopt; }
    // From the next play on: the drive's read offset corrected, and every sector read told to
    // `tap` (null: nobody listens).
    void setReadOffset(int samples) { m_options.tuning.readOffsetSamples = samples; }
    int readOffset() const { return m_options.tuning.readOffsetSamples; }
    void setSectorTap(std::shared_ptr<SectorTap> tap) { m_options.tuning.tap = std::move(tap); }
    // The open drive itself, for reads of its own beside the play (the checks' offset search).
    std::shared_ptr<CdDrive> drive() const { return m_drive; }

    int mode() const;
    std::int32_t positionLsn() const;

    // Tracks in disc order, at most 99, counted from 1.
    int trackCount() const { return static_cast<int>(m_tracks.size()); }
    const TocEntry *track(int index) const;
    std::int32_t trackStart(int index) const;
    std::int32_t trackLengthSectors(int index) const;
    // The titles the disc carries (CD-TEXT), read with its table of contents; null when it
    // carries none or no disc is there.
    const DiscText *text() const { return m_text ? &*m_text : nullptr; }
    // Counts the times the disc's table and titles were taken or cleared: those who show them
    // make them again only when it moved, even for a disc of the same shape.
    std::uint64_t discChanges() const { return m_discChanges; }
    // The track (counted from 1) that holds `lsn`: the first before its start, the last after its end.
    int trackAt(std::int32_t lsn) const;

    // One look at the drive now, as the watch would take it.
    void checkDrive();

    // Why the device is not plainly playing, as it stands now; None while it plays aloud (or
    // stands still for want of nothing but a press).
    PlayerReason reason() const;
    // Sectors that could not be read and were played as silence, in the course of the play
    // that is heard, for reason() to take as a read that keeps failing.
    static constexpr std::int64_t kFailingSectors = 150;

    // The volume of the sound played, 0 to 1 on the sound server's scale: the last one set or
    // told by the output (a desktop's mixer may move it), 1 until then. It holds across plays
    // and discs; a value out of range is clamped and not-a-number ignored.
    double volume() const { return m_volume.value_or(1.0); }
    void setVolume(double volume);

signals:
    // The mode code changed, for whatever reason.
    void modeChanged(int mode);
    // The device found by itself that the drive's disc changed, went or its tray opened (not
    // on open or close): the disc's table and titles are taken or cleared by then.
    void discChanged();
    // While playing, the track being heard moved on to `track` (counted from 1), told about
    // when it is heard rather than at the next status run.
    void heardTrackChanged(int track);
    // A play was asked for and taken: what is heard jumps to its start.
    void playRequested();
    // A play was heard to its end and the device stands stopped, not by a command.
    void playedToEnd();
    // A play that goes round was heard passing from the end of the disc's audio to its start
    // again; told after heardTrackChanged, when the track heard changed with it.
    void wentRound();
    // volume() changed, set here or by the output.
    void volumeChanged(double volume);
    // reason() changed. Told once the event that changed it is done, so that a reload that
    // closes and opens the drive again tells nothing when the reason stays.
    void reasonChanged(const rondalin::PlayerReason &reason);

private:
    enum class State { Closed, NoDisc, TrayOpen, Stopped, Playing, Paused };
    static int modeOf(State state);

    // Every change of state goes through here.
    void setState(State state);
    void applyReport(const DriveReport &report);
    void takeToc(const std::optional<TableOfContents> &toc, std::optional<DiscText> text);
    bool holds(const TableOfContents &toc) const;
    void clearDisc(State state);
    std::vector<PlaySegment> audioFrom(std::int32_t start) const;
    void stopPlayback();
    void startRequestedPlay();
    void followHeardTrack();
    void onTrackBoundary();
    void playFinished();
    void takeVolume(double volume);
    void takeCondition(OutputCondition condition);
    void lookAtReads();
    void reasonMayHaveChanged();
    void tellReason();
    AudioOutput *output();

    DeviceOptions m_options;
    RefusalExplainer m_explainRefusal;
    std::shared_ptr<CdDrive> m_drive;
    std::vector<TocEntry> m_tracks;
    std::optional<DiscText> m_text;  // kept and cleared with m_tracks
    std::uint64_t m_discChanges = 0;
    std::int32_t m_endLsn = 0;  // first sector after the last listed track
    // The first sector after each listed track: the next one's start, or the end of its session.
    std::vector<std::int32_t> m_trackEnds;
    State m_state = State::Closed;
    DriveState m_driveState = DriveState::NoDisc;
    std::int32_t m_positionLsn = 0;
    std::unique_ptr<AudioOutput> m_output;
    // Given to the output once it is made; none until chosen, so that the sound server's own
    // choice for our stream stands.
    std::optional<double> m_volume;
    std::unique_ptr<PlaySource> m_play;
    // The play asked for during the event being handled, not started yet (m_play is null
    // meanwhile), and whether its start is already queued on the event loop.
    std::optional<std::vector<PlaySegment>> m_requestedPlay;
    std::vector<PlaySegment> m_requestedRound;  // what it goes round, if it does
    bool m_playsOneTrack = false;
    bool m_playsRound = false;
    bool m_playGoesRound = false;  // the play under way, or asked for
    std::int32_t m_playEndLsn = 0;  // where the play under way ends
    bool m_startQueued = false;
    std::uint64_t m_generation = 0;  // bumps on every open and close, to drop stale reports
    // Fires about when the next track's start is heard.
    QTimer m_boundaryTimer;
    int m_heardTrack = 0;  // the track heard when the boundary timer was last set
    std::int64_t m_heardPass = 0;  // and the pass of a play that goes round
    // What reason() is made of, beside the state and the tracks.
    QString m_designation;        // the one last opened, or tried
    PlayerReason m_openRefusal;   // why the last open found nothing
    bool m_driveNotReady = false; // the drive is spinning a disc up
    ImageCheck m_driveRefusedBy = ImageCheck::None;  // the image in the drive failed this check
    bool m_outputSilent = false;  // the output plays silently, for want of a sound server
    QTimer m_serverBackTimer;     // running while the server's return is told
    QTimer m_readWatch;           // looks at the reads' failures while playing
    std::int64_t m_silencedSeen = 0;  // of the engine heard
    std::chrono::steady_clock::time_point m_lastSilenced;
    bool m_readsFailing = false;
    std::optional<PlayerReason> m_toldReason;
    bool m_reasonQueued = false;
    SectorReader m_reader;
    DriveWatch m_watch;
};

}  // namespace rondalin
