#pragma once

#include "app/controls/form_controls.h"
#include "tracklist/track_description.h"

class QPushButton;

namespace rondalin {

// Shows the disc's titles and the track being heard where they change nothing else: the
// track buttons' tooltips, descriptions and checked state (the caption stays the label), and
// the status bar's tooltip and description. It sets only what differs from what is shown, so
// it can be asked after every event that may have changed the list or the playback.
class TrackPresenter {
public:
    explicit TrackPresenter(FormControls &controls) : c(controls) {}

    void refresh();

private:
    struct Running {
        int track = 0;
        TrackActivity activity = TrackActivity::None;
    };
    Running running() const;
    void showOnButton(QPushButton &button, const DiscText *text, Running now);
    void showOnStatusBar(const DiscText *text, Running now);

    FormControls &c;
};

}  // namespace rondalin
