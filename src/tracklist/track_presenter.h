// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "titles/online_titles.h"
#include "widgets/form_controls.h"
#include "tracklist/track_description.h"

class QPushButton;

namespace rondalin {

// Shows the disc's titles and the track being heard where they change nothing else: the
// track buttons' tooltips, descriptions and checked state (the caption stays the label), and
// the status bar's tooltip and description. It sets only what differs from what is shown, so
// it can be asked after every event that may have changed the list or the playback.
//
// It follows the player's state (the list, the mode, the track heard) and the online titles by
// itself. The status run comes once a second while nothing but the time
// moves on, so the texts are made again only when what they are made from changed: the track a
// button shows, the track being heard and how, or the disc (the device counts its changes).
class TrackPresenter {
public:
    explicit TrackPresenter(FormControls &controls) : c(controls) {}

    // Follows the state, the media control and `titles` (may be null: none looked up) from now
    // on, on behalf of `context`.
    void watch(QObject *context, OnlineTitles *titles);
    void refresh();
    // Words said after a track's description (a check's verdict), or none; the descriptions
    // are made again at the next refresh after trackNotesChanged().
    void setTrackNotes(std::function<QString(int track)> notes) { m_trackNotes = std::move(notes); }
    void trackNotesChanged() { ++m_notesVersion; }

private:
    struct Running {
        int track = 0;
        TrackActivity activity = TrackActivity::None;
        bool operator==(const Running &) const = default;
    };
    // What a button's texts were last made from.
    struct ShownButton {
        int track = 0;  // 0 when it shows none
        TrackActivity activity = TrackActivity::None;
    };

    Running running() const;
    void showOnButton(int n, QPushButton &button, std::optional<ShownButton> &shown, const DiscText *text,
                      bool newTitles, Running now);
    void showOnStatusBar(const DiscText *text, Running now);
    QString statusInWords(Running now) const;

    FormControls &c;
    std::optional<std::uint64_t> m_shownDisc;  // the device's count of disc changes last shown
    OnlineTitles *m_online = nullptr;
    std::optional<std::uint64_t> m_shownOnline;  // the online titles' count of changes last shown
    std::array<std::optional<ShownButton>, kTrackButtonCount> m_shownButtons{};
    std::optional<Running> m_shownRunning;
    std::function<QString(int)> m_trackNotes;
    std::uint64_t m_notesVersion = 0;
    std::uint64_t m_shownNotes = 0;
};

}  // namespace rondalin
