// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/disc_loading.h"

#include <vector>

#include "device/media_control.h"
#include "disc/labels.h"
#include "disc/packed_time.h"

namespace rondalin {

// The buttons show the state's list, so an empty list blanks them.
void DiscLoading::TrackClear()
{
    c.x->hide();
    c.state.clearList();
}

void DiscLoading::TrackLoad()
{
    c.M->setCommand(QStringLiteral("Stop"));
    c.M->setCommand(QStringLiteral("Close"));
    c.M->setCommand(QStringLiteral("Open"));
    c.M->setTimeFormat(kFormatTmsf);
    TrackClear();
    const int tracks = c.M->Tracks();
    if (tracks == 0) {
        c.state.setStatusLine(StatusBar::tr("No disk"));
        return;
    }
    // The bar's range is a 16-bit number; below ten tracks it ends under its minimum.
    c.x->setMaximum(static_cast<qint16>(tracks - 9));
    std::vector<TrackRow> rows;
    rows.reserve(static_cast<std::size_t>(tracks));
    for (int i = 1; i <= tracks; ++i) {
        // TrackLength answers for the selected track.
        c.M->setTrack(i);
        const MsfTime length = decodeMsf(c.M->TrackLength());
        const TocEntry *entry = c.M->device().track(i);
        rows.push_back({i, length.minutes, length.seconds, entry && entry->isAudio,
                        trackLabel(static_cast<unsigned>(i), length.minutes, length.seconds)});
    }
    // The list shows from the bar's value as far as the new disc allows, so the two agree.
    c.state.setTracks(std::move(rows));
    c.x->setVisible(tracks > kTrackButtonCount);
    c.M->setTrack(1);
    // The disc stands stopped. With the status line halted (paused or stopped before), nothing
    // starts it, and the line says so rather than keep the last disc's place; whatever made
    // the load (a drive picked, Reload, a disc swapped or the tray closed on one).
    if (c.M->UpdateInterval() == 0)
        c.state.setStatusLine(StatusBar::tr("Stop"));
    procedures.rreload();
}

}  // namespace rondalin
