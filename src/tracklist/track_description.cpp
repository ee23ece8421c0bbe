// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracklist/track_description.h"

#include <QCoreApplication>

namespace rondalin {

namespace {

// Whether the disc's text gives track `number` a title of its own.
bool namesTrack(const DiscText *text, int number)
{
    return text && number >= 1 && static_cast<std::size_t>(number) <= text->tracks.size()
        && !text->tracks[static_cast<std::size_t>(number - 1)].title.isEmpty();
}

}  // namespace

// "3 minutes 7 seconds"; a part that is nought is left out ("21 seconds", "2 minutes"), as
// anyone says a length, but for a length of nothing at all ("0 seconds").
QString spokenLength(int minutes, int seconds)
{
    if (minutes == 0)
        return QCoreApplication::translate("TrackDescription", "%n second(s)", nullptr, seconds);
    if (seconds == 0)
        return QCoreApplication::translate("TrackDescription", "%n minute(s)", nullptr, minutes);
    return QCoreApplication::translate("TrackDescription", "%1 %2", "a length read out: the minutes, then the seconds")
        .arg(QCoreApplication::translate("TrackDescription", "%n minute(s)", nullptr, minutes),
             QCoreApplication::translate("TrackDescription", "%n second(s)", nullptr, seconds));
}

QString trackButtonDescription(const TrackRow *track, const DiscText *text, TrackActivity activity, bool preEmphasis)
{
    if (!track)
        return {};
    // A data track has nothing to hear: it is told as what it is, not as a length and a title.
    if (!track->audio)
        return QCoreApplication::translate("TrackDescription", "Track %1, data track", "read out: a data track's number")
            .arg(QString::number(track->number));
    // Whole phrases, so that each language orders and punctuates them its own way. A track
    // the disc gives no title is named by its number alone, once.
    const QString length = spokenLength(static_cast<int>(track->minutes), static_cast<int>(track->seconds));
    QString description = namesTrack(text, track->number)
        ? QCoreApplication::translate("TrackDescription", "Track %1, %2, %3", "read out: a track's number, length, title")
              .arg(QString::number(track->number), length, trackTitle(text, track->number))
        : QCoreApplication::translate("TrackDescription", "Track %1, %2", "read out: a track's number and length")
              .arg(QString::number(track->number), length);
    if (preEmphasis)
        description = QCoreApplication::translate("TrackDescription", "%1, pre-emphasis").arg(description);
    if (activity == TrackActivity::Playing)
        description = QCoreApplication::translate("TrackDescription", "%1, playing").arg(description);
    else if (activity == TrackActivity::Paused)
        description = QCoreApplication::translate("TrackDescription", "%1, paused").arg(description);
    return description;
}

QString trackToolTip(const TrackNames &names, bool preEmphasis)
{
    QString tip = names.performer.isEmpty() ? names.title : names.title + QLatin1Char('\n') + names.performer;
    if (preEmphasis)
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n"))
            + QCoreApplication::translate("TrackDescription", "Pre-emphasis");
    return tip;
}

}  // namespace rondalin
