// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracklist/track_list_handlers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "device/media_control.h"

namespace rondalin {

TrackListHandlers::TrackListHandlers(FormControls &controls, FormProcedures &procedures, QObject *parent)
    : QObject(parent), c(controls), procedures(procedures)
{
}

void TrackListHandlers::Toolbar1_ButtonClick(int position)
{
    switch (position) {
    case kReload:
        procedures.TrackLoad();
        break;
    case kTrackList:
        c.state.setTrackListFlag(std::abs(c.state.TrackListFlag() - 1));
        c.Toolbar1->setPressed(kTrackList, c.state.TrackListFlag() == 1);
        procedures.rreload();
        break;
    case kRandom:
        c.state.setRandomFlag(std::abs(c.state.RandomFlag() - 1));
        c.Toolbar1->setPressed(kRandom, c.state.RandomFlag() == 1);
        break;
    default:
        break;
    }
}

void TrackListHandlers::x_Change()
{
    c.state.setFirstShown(c.x->value());
    c.M->SetFocus();
}

// The labels follow the thumb while it is dragged.
void TrackListHandlers::x_Scroll()
{
    x_Change();
}

void TrackListHandlers::showList()
{
    for (int n = 1; n <= kTrackButtonCount; ++n) {
        const QString caption = c.state.captionOf(n);
        if (c.z(n)->text() != caption)
            c.z(n)->setText(caption);
    }
    if (c.state.listShown())
        c.x->setValue(c.state.firstShown());
}

// A button that shows no track, or a data track, which has nothing to play, does nothing.
void TrackListHandlers::z_Click(qint16 index)
{
    const std::optional<int> track = c.state.trackOnButton(index);
    if (!track || !c.state.isAudio(*track))
        return;
    // The status line runs again while the track plays, also after a pause had stopped it.
    procedures.playTrack(*track);
}

// The mouse wheel over the track buttons moves the list, as it would over the scroll bar.
bool TrackListHandlers::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && c.x->isVisibleTo(c.x->window())
        && std::find(c.trackButtons.begin(), c.trackButtons.end(), watched) != c.trackButtons.end())
    {
        QCoreApplication::sendEvent(c.x->bar(), event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace rondalin
