#include "tracklist/track_list_handlers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "disc/labels.h"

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
        c.TrackListFlag = std::abs(c.TrackListFlag - 1);
        c.Toolbar1->setPressed(kTrackList, c.TrackListFlag == 1);
        procedures.rreload();
        break;
    case kRandom:
        c.RandomFlag = std::abs(c.RandomFlag - 1);
        c.Toolbar1->setPressed(kRandom, c.RandomFlag == 1);
        break;
    default:
        break;
    }
}

void TrackListHandlers::x_Change()
{
    for (int n = 1; n <= kTrackButtonCount; ++n)
        c.z(n)->setText(c.TrackLabels.at(c.x->value() + n - 1));
    c.M->SetFocus();
}

// The labels follow the thumb while it is dragged.
void TrackListHandlers::x_Scroll()
{
    x_Change();
}

void TrackListHandlers::z_Click(qint16 index)
{
    const QPushButton *button = c.z(index);
    if (!button || button->text().isEmpty())
        return;
    c.M->setTrack(trackNumberFromCaption(button->text()));
    c.M->setFrom(static_cast<std::uint32_t>(c.M->Track()));
    // The status line runs again while the track plays, also after a pause had stopped it.
    c.M->setUpdateInterval(MediaControl::kDefaultUpdateInterval);
    c.M->setCommand(QStringLiteral("Play"));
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
