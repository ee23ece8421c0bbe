/*
 * Keeps looked-up titles as one JSON file per disc id, and reads them back as input that may be
 * damaged. find(), store() and forget() each check the id, since it becomes a file name, and then
 * the folder, before touching a file. Only store() may create the folder or tighten its mode. It
 * replaces an entry as a whole and then calls prune(), which deletes old entries beyond the
 * bounds. Anything unreadable, of another format or expired counts as a miss, so the caller looks
 * the disc up again.
 */
#include "titles/title_cache.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include "disc/disc_limits.h"
#include "titles/disc_id.h"

namespace rondalin {

namespace {

constexpr int kEntryFormat = 1;
const QLatin1StringView kEntrySuffix(".json");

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
        // The limit is 24 hours, 86400 seconds: an entry aged 86399 still counts, one aged 86400
        // has expired.
        const qint64 age = storedAt.secsTo(now);
        // A time in the future is a clock that was set back: the entry is not trusted.
        if (age < 0 || age >= std::chrono::seconds(TitleCache::kNotFoundKept).count())
            return std::nullopt;
        return CachedTitles{};
    }

    // Found titles have no age limit; "stored" was only checked for its type.
    DiscText text = {textOf(root, QLatin1StringView("title")), textOf(root, QLatin1StringView("performer")), {}};
    const QJsonValue tracks = root.value(QLatin1StringView("tracks"));
    if (!tracks.isArray())
        return std::nullopt;
    for (const QJsonValue &track : tracks.toArray()) {
        if (text.tracks.size() >= static_cast<std::size_t>(kMaxTracks))
            break;
        // A track that is no object becomes an empty pair instead of being skipped, since position
        // is what ties names to a track: with [A, 7, C], C stays third.
        const QJsonObject names = track.isObject() ? track.toObject() : QJsonObject();
        text.tracks.push_back({textOf(names, QLatin1StringView("title")), textOf(names, QLatin1StringView("performer"))});
    }
    // An entry without a single name says nothing, so it is a miss and not a found disc.
    if (text.isEmpty())
        return std::nullopt;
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

QString TitleCache::entryPath(const QString &discId) const
{
    return m_folder + QLatin1Char('/') + discId + kEntrySuffix;
}

// The folder must be a real folder of this user's that nobody else can write to or list;
// one we create is made so.
bool TitleCache::folderIsOurs(bool create) const
{
    if (m_folder.isEmpty() || !QDir::isAbsolutePath(m_folder))
        return false;
    const QByteArray path = QFile::encodeName(m_folder);
    struct stat info {};
    // lstat() describes a link itself and not its target, so a link to a folder fails the S_ISDIR
    // test below.
    if (::lstat(path.constData(), &info) != 0) {
        if (errno != ENOENT || !create)
            return false;
        const QString parent = QFileInfo(m_folder).absolutePath();
        // mkpath() makes only the parents; the last folder comes from mkdir(), which sets the mode
        // at creation and fails if something has taken the name meanwhile.
        if (!QDir().mkpath(parent) || ::mkdir(path.constData(), 0700) != 0)
            return false;
        if (::lstat(path.constData(), &info) != 0)
            return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // 077 covers the group and other bits: 0755 leaves 055 and is refused by find() and forget(),
    // while store() sets it to 0700 and goes on.
    if ((info.st_mode & 077) != 0)
        return create && ::chmod(path.constData(), 0700) == 0;
    return true;
}

std::optional<CachedTitles> TitleCache::find(const QString &discId, const QDateTime &now) const
{
    if (!isDiscId(discId) || !folderIsOurs(false))
        return std::nullopt;
    // Opened without following a link, and read only when it is a plain file of a sensible size.
    const int fd = ::open(QFile::encodeName(entryPath(discId)).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    // A missing entry ends here, as does a link, because of O_NOFOLLOW. O_NONBLOCK keeps the open
    // from waiting on a FIFO, which the type check below turns away.
    if (fd < 0)
        return std::nullopt;
    QFile file;
    // After a successful open the QFile owns the descriptor and closes it on each return; after a
    // failed one it has to be closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    struct stat info {};
    // Checks the opened descriptor, not the path, so the file examined is the file read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxEntryBytes)
        return std::nullopt;
    return readEntry(file.read(kMaxEntryBytes), now);
}

bool TitleCache::store(const QString &discId, const CachedTitles &titles, const QDateTime &now)
{
    if (!isDiscId(discId) || !folderIsOurs(true))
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
    }
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // find() refuses larger files, so such an entry could never be read back.
    if (bytes.size() > kMaxEntryBytes)
        return false;

    // QSaveFile writes to a temporary file and renames it on commit(), so a failed write leaves
    // the former entry whole.
    QSaveFile file(entryPath(discId));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    prune();
    return true;
}

void TitleCache::forget(const QString &discId)
{
    if (isDiscId(discId) && folderIsOurs(false))
        QFile::remove(entryPath(discId));
}

// Oldest first, until the folder is within both bounds.
void TitleCache::prune()
{
    QDir folder(m_folder);
    // QDir::Time sorts newest first; Reversed puts the oldest at the front, where the removal
    // starts.
    QFileInfoList entries = folder.entryInfoList({QStringLiteral("*") + kEntrySuffix}, QDir::Files | QDir::NoSymLinks,
                                                 QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo &entry : entries)
        total += entry.size();
    qsizetype count = entries.size();
    for (const QFileInfo &entry : entries) {
        if (count <= m_bounds.entries && total <= m_bounds.bytes)
            break;
        // Files not named by a disc id count towards the totals but are not deleted.
        // completeBaseName() cuts at the last dot only, as a disc id may itself contain dots.
        if (!isDiscId(entry.completeBaseName()))
            continue;
        // The totals drop only for files really removed, so after a failure the loop goes on to
        // the next oldest.
        if (QFile::remove(entry.absoluteFilePath())) {
            --count;
            total -= entry.size();
        }
    }
}

}  // namespace rondalin
