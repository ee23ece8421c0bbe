// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "disc/disc_limits.h"
#include "disc/transport.h"
#include "state/track_label_table.h"

namespace rondalin {

// One track of the disc in the list.
struct TrackRow {
    int number = 0;
    unsigned minutes = 0;
    unsigned seconds = 0;
    bool audio = true;
    QString label;  // [04]03:07
};

// The player's mode as the window acts on it; the device's codes only where they are asked for.
enum class PlayMode { NotReady, Stopped, Playing, Paused, Open };
PlayMode playModeOf(int code);
int modeCode(PlayMode mode);

// Where the sound heard stands: the track (0 with none) and how far into it, in sectors.
struct HeardPlace {
    int track = 0;
    std::int32_t sectorsIntoTrack = 0;
    bool operator==(const HeardPlace &) const = default;
};

// What the window shows and acts on, kept in one place on the window's thread: the disc's
// tracks as listed, whether the list is shown, the track at the top of the ten buttons, the
// mode, the track last asked for and the place heard, the status line, and the TrackList and
// Random switches. The handlers and one adapter from the device write it; the track buttons,
// the scroll bar, the status bar, the transport buttons, the presenter and the desktop service
// each follow `changed`, so no control's text is ever read back for what it means.
class PlayerState : public QObject {
    Q_OBJECT

public:
    // What a change touched, as flags.
    enum Aspect : unsigned {
        List = 1u << 0,        // the tracks, whether they are shown, the part in view
        Switches = 1u << 1,    // TrackListFlag, RandomFlag
        Mode = 1u << 2,
        TrackAsked = 1u << 3,  // a play was asked for
        TrackHeard = 1u << 4,  // the track heard is another
        Position = 1u << 5,    // the place heard moved within its track
        StatusLine = 1u << 6,
    };

    explicit PlayerState(QObject *parent = nullptr) : QObject(parent) {}

    // The disc's tracks, 1 to n in order, shown in the list; an empty list shows nothing.
    // Their labels are written to TrackLabels, whose later entries keep what they held.
    void setTracks(std::vector<TrackRow> rows);
    const TrackLabelTable &TrackLabels() const { return m_labels; }
    // The buttons go blank; the tracks are forgotten until the next setTracks.
    void clearList();
    bool listShown() const { return m_shown; }
    int trackCount() const { return static_cast<int>(m_rows.size()); }
    // Track `number` of the listed disc; null for any number the disc does not have.
    const TrackRow *row(int number) const;
    bool isAudio(int number) const;

    // Audio tracks only: the first and last (0 when there is none), and the one after or
    // before `number`, going round the disc.
    int firstAudioTrack() const;
    int lastAudioTrack() const;
    // The audio track after `number`, 0 when it is the last.
    int audioTrackFollowing(int number) const;
    // The `k`th audio track, counted from 1; 0 past the last.
    int audioTrackNumbered(int k) const;
    int audioTrackCount() const;

    // The track on the first button, 1 up to lastFirstShown(); kept in that range as the disc changes.
    int firstShown() const { return m_firstShown; }
    int lastFirstShown() const;
    void setFirstShown(int track);
    // The track on button `n` (1 to 10), if it shows one.
    std::optional<int> trackOnButton(int n) const;
    // The caption button `n` shows: its track's label, or nothing.
    QString captionOf(int n) const;

    PlayMode mode() const { return m_mode; }
    void setMode(PlayMode mode);
    // The track the last play was asked for, and whether that play was to hold that track
    // alone (random play, which picks each next track itself).
    int trackAsked() const { return m_trackAsked; }
    bool askedOneTrack() const { return m_askedOneTrack; }
    void setTrackAsked(int track, bool oneTrack);
    // Where the sound heard stands, as last read from the device.
    HeardPlace heard() const { return m_heard; }
    void setHeard(HeardPlace place);
    // The status bar's text: the running line, "Stop" or "No disk".
    QString statusLine() const { return m_statusLine; }
    void setStatusLine(const QString &line);

    int RandomFlag() const { return m_randomFlag; }
    void setRandomFlag(int flag);
    int TrackListFlag() const { return m_trackListFlag; }
    void setTrackListFlag(int flag);

signals:
    // `aspects` (Aspect flags) changed.
    void changed(unsigned aspects);

private:
    std::vector<TrackRow> m_rows;
    TrackLabelTable m_labels;
    bool m_shown = false;
    bool m_drawn = false;  // whether the list was ever set or cleared: the design captions go then
    int m_firstShown = 1;
    PlayMode m_mode = PlayMode::NotReady;
    int m_trackAsked = 0;
    bool m_askedOneTrack = false;
    HeardPlace m_heard;
    QString m_statusLine;
    int m_randomFlag = 0;
    int m_trackListFlag = 0;
};

}  // namespace rondalin
