/*
 * Turns a track button's caption back into numbers and builds the spoken description and the
 * tooltip from them and the disc's titles. readTrackLabel() walks the caption with one shared
 * position that readNumber() and readChar() advance, and gives up at the first mismatch.
 * trackButtonDescription() rests on it: no label, no description.
 */
#include "tracklist/track_description.h"

namespace rondalin {

namespace {

// Reads the decimal digits at `at`; none when there are none or more than three.
std::optional<int> readNumber(QStringView text, qsizetype &at)
{
    int value = 0;
    qsizetype digits = 0;
    // isDigit() also accepts digits of other scripts; the second test leaves only 0 to 9, for
    // which the subtraction below holds.
    while (at < text.size() && text[at].isDigit() && text[at].unicode() <= u'9') {
        // A fourth digit rejects the number instead of cutting it short, so the value stays within
        // 999.
        if (++digits > 3)
            return std::nullopt;
        value = value * 10 + (text[at].unicode() - u'0');
        ++at;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

bool readChar(QStringView text, qsizetype &at, char16_t expected)
{
    if (at >= text.size() || text[at].unicode() != expected)
        return false;
    ++at;
    return true;
}

QString counted(int count, const char *one, const char *many)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

}  // namespace

// "[04]03:07" gives track 4, 3 minutes, 7 seconds.
std::optional<CaptionParts> readTrackLabel(QStringView caption)
{
    qsizetype at = 0;
    CaptionParts parts;
    if (!readChar(caption, at, u'['))
        return std::nullopt;
    const auto track = readNumber(caption, at);
    if (!track || !readChar(caption, at, u']'))
        return std::nullopt;
    const auto minutes = readNumber(caption, at);
    if (!minutes || !readChar(caption, at, u':'))
        return std::nullopt;
    const auto seconds = readNumber(caption, at);
    // The caption must end with the seconds; trailing text makes it no label.
    if (!seconds || at != caption.size())
        return std::nullopt;
    return CaptionParts{*track, *minutes, *seconds};
}

QString spokenLength(int minutes, int seconds)
{
    return counted(minutes, "minute", "minutes") + QLatin1Char(' ') + counted(seconds, "second", "seconds");
}

QString trackButtonDescription(QStringView caption, const DiscText *text, TrackActivity activity, bool preEmphasis)
{
    const auto parts = readTrackLabel(caption);
    if (!parts)
        return {};
    QString description = QStringLiteral("Track %1, ").arg(parts->track) + spokenLength(parts->minutes, parts->seconds)
        + QStringLiteral(", ") + trackTitle(text, parts->track);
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
    // The line break is added only when a title or performer stands before it.
    if (preEmphasis)
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Pre-emphasis");
    return tip;
}

}  // namespace rondalin
