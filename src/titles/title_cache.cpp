// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/title_cache.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "disc/disc_limits.h"
#include "titles/disc_id.h"
#include "titles/musicbrainz_reply.h"

namespace rondalin {

namespace {

constexpr int kEntryFormat = 1;
constexpr std::string_view kEntrySuffix = ".json";
// Nobody else may list, read or write the folder.
constexpr mode_t kClosedTo = 077;

std::string entryName(const QString &discId)
{
    return discId.toStdString() + std::string(kEntrySuffix);
}

// The disc id an entry's name gives, if it is an entry's name.
std::optional<QString> discIdOf(std::string_view name)
{
    if (!name.ends_with(kEntrySuffix))
        return std::nullopt;
    name.remove_suffix(kEntrySuffix.size());
    const QString discId = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    return isDiscId(discId) ? std::optional(discId) : std::nullopt;
}

// What earlier versions left when they stopped while writing an entry: its name with a dot
// and six letters after it.
bool isEarlierTemporary(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && name.size() - dot == 7 && discIdOf(name.substr(0, dot));
}

// Empty names are left out, because textOf() reads a missing key as an empty string anyway.
QJsonObject namesObject(const QString &title, const QString &performer)
{
    QJsonObject object;
    if (!title.isEmpty())
        object.insert(QLatin1StringView("title"), title);
    if (!performer.isEmpty())
        object.insert(QLatin1StringView("performer"), performer);
    return object;
}

QString textOf(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? tidyText(value.toString()) : QString();
}

std::optional<CachedTitles> readEntry(const QByteArray &bytes, const QDateTime &now)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue format = root.value(QLatin1StringView("format"));
    const QJsonValue found = root.value(QLatin1StringView("found"));
    const QJsonValue stored = root.value(QLatin1StringView("stored"));
    if (!format.isDouble() || format.toDouble() != kEntryFormat || !found.isBool() || !stored.isDouble())
        return std::nullopt;

    if (!found.toBool()) {
        // A time out of any clock's range is no time: it must not reach the conversion.
        const double seconds = stored.toDouble();
        if (!(seconds >= 0 && seconds < 1e12))
            return std::nullopt;
        const auto storedAt = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds));
        const qint64 age = storedAt.secsTo(now);
        // A time in the future is a clock that was set back: the entry is not trusted.
        if (age < 0 || age >= std::chrono::seconds(TitleCache::kNotFoundKept).count())
            return std::nullopt;
        return CachedTitles{};
    }

    DiscText text = {textOf(root, QLatin1StringView("title")), textOf(root, QLatin1StringView("performer")), {}, {}};
    const QJsonValue tracks = root.value(QLatin1StringView("tracks"));
    if (!tracks.isArray())
        return std::nullopt;
    for (const QJsonValue &track : tracks.toArray()) {
        if (text.tracks.size() >= static_cast<std::size_t>(kMaxTracks))
            break;
        const QJsonObject names = track.isObject() ? track.toObject() : QJsonObject();
        text.tracks.push_back({textOf(names, QLatin1StringView("title")), textOf(names, QLatin1StringView("performer"))});
    }
    if (text.isEmpty())
        return std::nullopt;
    const QJsonValue release = root.value(QLatin1StringView("release"));
    if (release.isString() && isMusicBrainzId(release.toString()))
        text.releaseId = release.toString();
    const QJsonValue year = root.value(QLatin1StringView("year"));
    if (year.isString())
        text.year = yearOfDate(year.toString());
    return CachedTitles{std::move(text)};
}

}  // namespace

QString TitleCache::defaultFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return {};
    return base + QStringLiteral("/rondalin");
}

HeldFolder *TitleCache::held(HeldFolder::Make make) const
{
    // A folder taken away meanwhile (the user cleared the cache) is looked for again.
    if (m_held && m_held->isGone())
        m_held.reset();
    if (!m_held && !m_folder.isEmpty() && QDir::isAbsolutePath(m_folder)) {
        m_held = HeldFolder::open(QFile::encodeName(m_folder).toStdString(), kClosedTo, make);
        if (m_held)
            m_held->removeLeftovers(isEarlierTemporary);
    }
    return m_held ? &*m_held : nullptr;
}

std::optional<CachedTitles> TitleCache::find(const QString &discId, const QDateTime &now) const
{
    HeldFolder *folder = isDiscId(discId) ? held(HeldFolder::Make::No) : nullptr;
    if (!folder)
        return std::nullopt;
    const std::optional<std::string> bytes = folder->read(entryName(discId), kMaxEntryBytes);
    if (!bytes)
        return std::nullopt;
    return readEntry(QByteArray::fromStdString(*bytes), now);
}

bool TitleCache::store(const QString &discId, const CachedTitles &titles, const QDateTime &now)
{
    HeldFolder *folder = isDiscId(discId) ? held(HeldFolder::Make::Yes) : nullptr;
    if (!folder)
        return false;
    QJsonObject root{
        {QLatin1StringView("format"), kEntryFormat},
        {QLatin1StringView("stored"), static_cast<double>(now.toSecsSinceEpoch())},
        {QLatin1StringView("found"), titles.text.has_value()},
    };
    if (titles.text) {
        const QJsonObject disc = namesObject(titles.text->title, titles.text->performer);
        for (auto it = disc.begin(); it != disc.end(); ++it)
            root.insert(it.key(), it.value());
        QJsonArray tracks;
        for (const TrackText &track : titles.text->tracks)
            tracks.append(namesObject(track.title, track.performer));
        root.insert(QLatin1StringView("tracks"), tracks);
        if (isMusicBrainzId(titles.text->releaseId))
            root.insert(QLatin1StringView("release"), titles.text->releaseId);
        if (!yearOfDate(titles.text->year).isEmpty())
            root.insert(QLatin1StringView("year"), titles.text->year);
    }
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    if (bytes.size() > kMaxEntryBytes)
        return false;

    if (!folder->replace(entryName(discId), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return false;
    prune(*folder);
    return true;
}

void TitleCache::forget(const QString &discId)
{
    if (HeldFolder *folder = isDiscId(discId) ? held(HeldFolder::Make::No) : nullptr)
        folder->remove(entryName(discId));
}

// Oldest first, until the folder is within both bounds.
void TitleCache::prune(HeldFolder &folder)
{
    folder.removeOldest([](std::string_view name) { return discIdOf(name).has_value(); },
                        m_bounds.entries, m_bounds.bytes);
}

}  // namespace rondalin
