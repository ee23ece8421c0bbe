// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracklist/track_presenter.h"

#include <algorithm>

#include <QCoreApplication>
#include <QPushButton>

#include "device/cd_audio_device.h"
#include "device/media_control.h"
#include "disc/packed_time.h"

namespace rondalin {

TrackPresenter::Running TrackPresenter::running() const
{
    Running now;
    switch (c.state.mode()) {
    case PlayMode::Playing:
        now.activity = TrackActivity::Playing;
        break;
    case PlayMode::Paused:
        now.activity = TrackActivity::Paused;
        break;
    default:
        return now;
    }
    now.track = c.state.heard().track;
    return now;
}

void TrackPresenter::watch(QObject *context, OnlineTitles *titles)
{
    m_online = titles;
    const auto refreshNow = [this] { refresh(); };
    // The place moving on within a track changes only the status line read in words.
    QObject::connect(&c.state, &PlayerState::changed, context, [this](unsigned aspects) {
        if (aspects & (PlayerState::List | PlayerState::Mode | PlayerState::TrackHeard))
            refresh();
        else if (aspects & (PlayerState::Position | PlayerState::StatusLine))
            c.Info->setSpokenText(statusInWords(running()));
    });
    // Titles come later than the event that asked for them; shown once that event is done.
    if (titles)
        QObject::connect(titles, &OnlineTitles::changed, context, refreshNow, Qt::QueuedConnection);
    refresh();
}

void TrackPresenter::refresh()
{
    if (!c.M || !c.Info)
        return;
    const CdAudioDevice &device = c.M->device();
    if (m_online)
        m_online->follow(device);
    const DiscText *text = shownDiscText(device, m_online);
    const std::optional<std::uint64_t> online = m_online ? std::optional(m_online->changes()) : std::nullopt;
    const bool newTitles = m_shownDisc != device.discChanges() || m_shownOnline != online || m_shownNotes != m_notesVersion;
    m_shownNotes = m_notesVersion;
    m_shownDisc = device.discChanges();
    m_shownOnline = online;
    const Running now = running();
    for (std::size_t i = 0; i < c.trackButtons.size(); ++i) {
        if (QPushButton *button = c.trackButtons[i])
            showOnButton(static_cast<int>(i) + 1, *button, m_shownButtons[i], text, newTitles, now);
    }
    if (newTitles || m_shownRunning != now) {
        showOnStatusBar(text, now);
        m_shownRunning = now;
    }
    c.Info->setSpokenText(statusInWords(now));
}

// The status line of the track heard as a reader hears it: "Track 8, 52 seconds of 2 minutes
// 10 seconds", from the same reading and to the same second (frames dropped). Empty while
// nothing plays or is paused: the bar's text then reads as it stands.
QString TrackPresenter::statusInWords(Running now) const
{
    if (now.activity == TrackActivity::None || now.track <= 0)
        return {};
    const CdAudioDevice &device = c.M->device();
    const std::int32_t length = device.trackLengthSectors(now.track);
    const std::int32_t heard = std::clamp(c.M->heard().lsn - device.trackStart(now.track), 0, std::max(length, 0));
    const auto words = [](std::int32_t sectors) {
        const std::int32_t seconds = sectors / kFramesPerSecond;
        return spokenLength(static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
    };
    return QCoreApplication::translate("TrackPresenter", "Track %1, %2 of %3",
                                       "the status line read out: the track heard, how far, its length")
        .arg(QString::number(now.track), words(heard), words(length));
}

void TrackPresenter::showOnButton(int n, QPushButton &button, std::optional<ShownButton> &shown, const DiscText *text,
                                  bool newTitles, Running now)
{
    const int track = c.state.trackOnButton(n).value_or(0);
    if (!shown || shown->track != track) {
        shown = ShownButton{track, TrackActivity::None};
        newTitles = true;
    }
    const bool current = shown->track > 0 && now.activity != TrackActivity::None && shown->track == now.track;
    const TrackActivity activity = current ? now.activity : TrackActivity::None;

    if (newTitles || shown->activity != activity) {
        shown->activity = activity;
        const TocEntry *entry = shown->track > 0 ? c.M->device().track(shown->track) : nullptr;
        const bool preEmphasis = entry && entry->preEmphasis;
        QString description = trackButtonDescription(c.state.row(shown->track), text, activity, preEmphasis);
        const TrackRow *row = c.state.row(shown->track);
        const QString toolTip = shown->track <= 0     ? QString()
            : row && !row->audio ? description
                                 : trackToolTip(trackNames(text, shown->track), preEmphasis);
        if (const QString note = m_trackNotes && shown->track > 0 ? m_trackNotes(shown->track) : QString(); !note.isEmpty())
            description = QCoreApplication::translate("TrackDescription", "%1, %2", "a track's description, then what its check found")
                              .arg(description, note);
        if (button.accessibleDescription() != description)
            button.setAccessibleDescription(description);
        if (button.toolTip() != toolTip)
            button.setToolTip(toolTip);
    }
    // Only what plays is shown checked (a click never flips a track button). Buttons that
    // cannot be checked are left unchecked.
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
        description = now.activity == TrackActivity::Paused
            ? QCoreApplication::translate("TrackPresenter", "Paused, %1", "told of the track heard").arg(names.title)
            : QCoreApplication::translate("TrackPresenter", "Playing, %1", "told of the track heard").arg(names.title);
    }
    // The bar adds the notes of what the lookup did and why nothing plays.
    c.Info->setStatusToolTip(toolTip);
    c.Info->setStatusDescription(description);
}

}  // namespace rondalin
