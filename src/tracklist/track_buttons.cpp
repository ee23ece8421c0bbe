#include <algorithm>
#include <cstdint>

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/form.h"
#include "disc/labels.h"

namespace rondalin {

void Form::x_Change()
{
    for (int n = 1; n <= kTrackButtonCount; ++n)
        z(n)->setText(TrackLabels.at(x->value() + n - 1));
    M->SetFocus();
}

// The labels follow the thumb while it is dragged.
void Form::x_Scroll()
{
    x_Change();
}

void Form::z_Click(qint16 index)
{
    const QPushButton *button = z(index);
    if (!button || button->text().isEmpty())
        return;
    M->setTrack(trackNumberFromCaption(button->text()));
    M->setFrom(static_cast<std::uint32_t>(M->Track()));
    // The status line runs again while the track plays, also after a pause had stopped it.
    M->setUpdateInterval(1000);
    M->setCommand(QStringLiteral("Play"));
}

// The mouse wheel over the track buttons moves the list, as it would over the scroll bar.
bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && x->isVisibleTo(this)
        && std::find(m_trackButtons.begin(), m_trackButtons.end(), watched) != m_trackButtons.end())
    {
        QCoreApplication::sendEvent(x->bar(), event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace rondalin
