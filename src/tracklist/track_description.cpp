// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracklist/track_description.h"

namespace rondalin {

namespace {

QString counted(int count, const char *one, const char *many)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

}  // namespace

QString spokenLength(int minutes, int seconds)
{
    return counted(minutes, "minute", "minutes") + QLatin1Char(' ') + counted(seconds, "second", "seconds");
}

QString trackButtonDescription(const TrackRow *track, const DiscText *text, TrackActivity activity, bool preEmphasis)
{
    if (!track)
        return {};
    QString description = QStringLiteral("Track %1, ").arg(track->number)
        + spokenLength(static_cast<int>(track->minutes), static_cast<int>(track->seconds)) + QStringLiteral(", ")
        + trackTitle(text, track->number);
    if (preEmphasis)
        description += QStringLiteral(", pre-emphasis");
    if (activity == TrackActivity::Playing)
        description += QStringLiteral(", playing");
    else if (activity == TrackActivity::Paused)
        description += QStringLiteral(", paused");
    return description;
}

QString trackToolTip(const TrackNames &names, bool preEmphasis)
{
    QString tip = names.performer.isEmpty() ? names.title : names.title + QLatin1Char('\n') + names.performer;
    if (preEmphasis)
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Pre-emphasis");
    return tip;
}

}  // namespace rondalin
