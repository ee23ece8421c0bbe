#include "tracklist/track_presenter.h"

#include <QPushButton>

namespace rondalin {

TrackPresenter::Running TrackPresenter::running() const
{
    Running now;
    switch (c.M->Mode()) {
    case kModePlaying:
        now.activity = TrackActivity::Playing;
        break;
    case kModePaused:
        now.activity = TrackActivity::Paused;
        break;
    default:
        return now;
    }
    const CdAudioDevice &device = c.M->device();
    now.track = device.trackAt(device.positionLsn());
    return now;
}

void TrackPresenter::refresh()
{
    if (!c.M || !c.Info)
        return;
    const DiscText *text = c.M->device().text();
    const Running now = running();
    for (QPushButton *button : c.trackButtons) {
        if (button)
            showOnButton(*button, text, now);
    }
    showOnStatusBar(text, now);
}

void TrackPresenter::showOnButton(QPushButton &button, const DiscText *text, Running now)
{
    const auto parts = readTrackLabel(button.text());
    const bool current = parts && now.activity != TrackActivity::None && parts->track == now.track;
    const QString description =
        trackButtonDescription(button.text(), text, current ? now.activity : TrackActivity::None);
    const QString toolTip = parts ? trackToolTip(trackNames(text, parts->track)) : QString();

    if (button.accessibleDescription() != description)
        button.setAccessibleDescription(description);
    if (button.toolTip() != toolTip)
        button.setToolTip(toolTip);
    // A click toggles a checkable button by itself; this puts it back to what plays. Buttons
    // that cannot be checked are left unchecked.
    if (button.isChecked() != current)
        button.setChecked(current);
    if (button.font().bold() != current) {
        QFont font = button.font();
        font.setBold(current);
        button.setFont(font);
    }
}

void TrackPresenter::showOnStatusBar(const DiscText *text, Running now)
{
    QString toolTip;
    QString description;
    if (now.activity != TrackActivity::None && now.track > 0) {
        const TrackNames names = trackNames(text, now.track);
        toolTip = trackToolTip(names);
        if (!names.album.isEmpty())
            toolTip += QLatin1Char('\n') + names.album;
        description = (now.activity == TrackActivity::Paused ? QStringLiteral("Paused, ") : QStringLiteral("Playing, "))
            + names.title;
    }
    if (c.Info->toolTip() != toolTip)
        c.Info->setToolTip(toolTip);
    if (c.Info->accessibleDescription() != description)
        c.Info->setAccessibleDescription(description);
}

}  // namespace rondalin
