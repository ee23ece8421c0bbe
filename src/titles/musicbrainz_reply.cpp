// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/musicbrainz_reply.h"

#include <algorithm>
#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "disc/disc_limits.h"

namespace rondalin {

namespace {

QString textField(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? tidyText(value.toString()) : QString();
}

QJsonArray arrayField(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    return value.isArray() ? value.toArray() : QJsonArray();
}

// A track's position on its medium, 1 to 99; 0 when it is missing or not such a number.
int positionField(const QJsonObject &object)
{
    const QJsonValue value = object.value(QLatin1StringView("position"));
    if (!value.isDouble())
        return 0;
    const double position = value.toDouble();
    // 2.5 gives 0, as do 0 and 100. The range is tested before the cast, so a huge number is not
    // converted to int.
    if (!(position >= 1 && position <= kMaxTracks) || std::trunc(position) != position)
        return 0;
    return static_cast<int>(position);
}

// An artist credit as MusicBrainz writes it out: each credited name followed by its join
// phrase ("Artist A feat. Artist B").
QString artistCredit(const QJsonObject &object)
{
    // The parts are joined as they come and tidied once at the end, because a join phrase such as
    // " feat. " carries the spaces between the names.
    QString credit;
    for (const QJsonValue &entry : arrayField(object, QLatin1StringView("artist-credit"))) {
        if (!entry.isObject())
            continue;
        const QJsonObject name = entry.toObject();
        const QJsonValue credited = name.value(QLatin1StringView("name"));
        const QJsonValue join = name.value(QLatin1StringView("joinphrase"));
        if (credited.isString())
            credit += credited.toString();
        if (join.isString())
            credit += join.toString();
    }
    return tidyText(credit);
}

bool holdsDisc(const QJsonObject &medium, QStringView discId)
{
    for (const QJsonValue &disc : arrayField(medium, QLatin1StringView("discs"))) {
        if (!disc.isObject())
            continue;
        const QJsonValue id = disc.toObject().value(QLatin1StringView("id"));
        // An exact comparison, since upper and lower case are different characters in a disc id.
        if (id.isString() && id.toString() == discId)
            return true;
    }
    return false;
}

DiscText mediumText(const QJsonObject &release, const QJsonObject &medium)
{
    DiscText text;
    text.title = textField(release, QLatin1StringView("title"));
    text.performer = artistCredit(release);
    for (const QJsonValue &entry : arrayField(medium, QLatin1StringView("tracks"))) {
        if (!entry.isObject())
            continue;
        const QJsonObject track = entry.toObject();
        const int position = positionField(track);
        if (position == 0)
            continue;
        const QJsonValue recordingValue = track.value(QLatin1StringView("recording"));
        // An empty object stands in for a missing recording, so the fallbacks below simply give
        // empty text.
        const QJsonObject recording = recordingValue.isObject() ? recordingValue.toObject() : QJsonObject();
        TrackText names{textField(track, QLatin1StringView("title")), artistCredit(track)};
        // The title and performer fall back separately: a track with its own title but no credit
        // keeps that title and takes the recording's artist.
        if (names.title.isEmpty())
            names.title = textField(recording, QLatin1StringView("title"));
        if (names.performer.isEmpty())
            names.performer = artistCredit(recording);

        const auto index = static_cast<std::size_t>(position - 1);
        // Entries may come in any order. Position 3 arriving first grows the list to three and
        // leaves the first two blank until their entries come; positionField's upper limit bounds
        // the growth.
        if (text.tracks.size() <= index)
            text.tracks.resize(index + 1);
        // A position listed twice keeps the first.
        if (text.tracks[index].title.isEmpty() && text.tracks[index].performer.isEmpty())
            text.tracks[index] = names;
    }
    return text;
}

}  // namespace

bool isMusicBrainzId(QStringView text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != QLatin1Char('-') : !((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

QString yearOfDate(QStringView date)
{
    const auto digits = [](QStringView part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    const bool shaped = (date.size() == 4 || date.size() == 7 || date.size() == 10) && digits(date.first(4))
                        && (date.size() < 7 || (date[4] == QLatin1Char('-') && digits(date.sliced(5, 2))))
                        && (date.size() < 10 || (date[7] == QLatin1Char('-') && digits(date.sliced(8, 2))));
    return shaped ? date.first(4).toString() : QString();
}

ReplyReading readDiscIdReply(QByteArrayView body, QStringView discId)
{
    ReplyReading reading;
    if (body.size() > kMaxReplyBytes)
        return reading;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return reading;
    const QJsonObject root = document.object();
    const QJsonValue releases = root.value(QLatin1StringView("releases"));
    if (!releases.isArray())
        return reading;

    reading.kind = ReplyKind::NotFound;
    for (const QJsonValue &releaseValue : releases.toArray()) {
        if (!releaseValue.isObject())
            continue;
        const QJsonObject release = releaseValue.toObject();
        for (const QJsonValue &mediumValue : arrayField(release, QLatin1StringView("media"))) {
            if (!mediumValue.isObject() || !holdsDisc(mediumValue.toObject(), discId))
                continue;
            DiscText text = mediumText(release, mediumValue.toObject());
            if (text.isEmpty())
                return reading;
            const QJsonValue id = release.value(QLatin1StringView("id"));
            if (id.isString() && isMusicBrainzId(id.toString()))
                text.releaseId = id.toString();
            const QJsonValue date = release.value(QLatin1StringView("date"));
            if (date.isString())
                text.year = yearOfDate(date.toString());
            reading.kind = ReplyKind::Found;
            reading.text = std::move(text);
            return reading;
        }
    }
    return reading;
}

}  // namespace rondalin
