// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include <QObject>
#include <QString>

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

// What the window shows and acts on, kept in one place on the window's thread: the disc's
// tracks as listed, whether the list is shown, the track at the top of the ten buttons, the
// track heard, and the TrackList and Random switches. The handlers write it; the track
// buttons, the scroll bar, the presenter and the desktop service follow its signals, so no
// control's text is ever read back for what it means.
class PlayerState : public QObject {
    Q_OBJECT

public:
    static constexpr int kButtons = 10;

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
    int audioTrackAfter(int number) const;
    int audioTrackBefore(int number) const;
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

    // The track heard, 0 when none.
    int heardTrack() const { return m_heardTrack; }
    void setHeardTrack(int track);

    int RandomFlag() const { return m_randomFlag; }
    void setRandomFlag(int flag);
    int TrackListFlag() const { return m_trackListFlag; }
    void setTrackListFlag(int flag);

signals:
    // The tracks, whether they are shown, or the part in view changed.
    void listChanged();
    void heardTrackChanged(int track);
    void switchesChanged();

private:
    std::vector<TrackRow> m_rows;
    TrackLabelTable m_labels;
    bool m_shown = false;
    bool m_drawn = false;  // whether the list was ever set or cleared: the design captions go then
    int m_firstShown = 1;
    int m_heardTrack = 0;
    int m_randomFlag = 0;
    int m_trackListFlag = 0;
};

}  // namespace rondalin
