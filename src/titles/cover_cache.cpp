// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/cover_cache.h"

#include <QDir>
#include <QFile>

#include "titles/musicbrainz_reply.h"

namespace rondalin {

namespace {

constexpr mode_t kClosedTo = 077;
constexpr std::string_view kJpegEnding = ".jpg";
constexpr std::string_view kPngEnding = ".png";

std::string_view endingOf(CoverType type)
{
    return type == CoverType::Jpeg ? kJpegEnding : kPngEnding;
}

std::string fileName(const QString &releaseId, CoverType type)
{
    return releaseId.toStdString() + std::string(endingOf(type));
}

// Whether `name` is one of our covers' names.
bool isCoverName(std::string_view name)
{
    if (!name.ends_with(kJpegEnding) && !name.ends_with(kPngEnding))
        return false;
    name.remove_suffix(kJpegEnding.size());
    return isMusicBrainzId(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

}  // namespace

std::optional<CoverType> coverTypeOf(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView("\xff\xd8\xff", 3)))
        return CoverType::Jpeg;
    if (bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)))
        return CoverType::Png;
    return std::nullopt;
}

HeldFolder *CoverCache::held(HeldFolder::Make make) const
{
    if (m_held && m_held->isGone())
        m_held.reset();
    if (!m_held && !m_folder.isEmpty() && QDir::isAbsolutePath(m_folder))
        m_held = HeldFolder::open(QFile::encodeName(m_folder).toStdString(), kClosedTo, make);
    return m_held ? &*m_held : nullptr;
}

std::optional<std::pair<std::string, std::string>> CoverCache::kept(const QString &releaseId) const
{
    HeldFolder *folder = isMusicBrainzId(releaseId) ? held(HeldFolder::Make::No) : nullptr;
    if (!folder)
        return std::nullopt;
    for (CoverType type : {CoverType::Jpeg, CoverType::Png}) {
        std::string name = fileName(releaseId, type);
        std::optional<std::string> bytes = folder->read(name, kMaxCoverBytes);
        if (bytes && coverTypeOf(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size()))) == type)
            return std::pair(std::move(name), std::move(*bytes));
    }
    return std::nullopt;
}

std::optional<QString> CoverCache::find(const QString &releaseId) const
{
    if (const auto found = kept(releaseId))
        return m_folder + QLatin1Char('/') + QString::fromStdString(found->first);
    return std::nullopt;
}

UniqueFd CoverCache::heldCopy(const QString &releaseId) const
{
    if (const auto found = kept(releaseId))
        return sealedCopy(found->second);
    return UniqueFd();
}

std::optional<QString> CoverCache::store(const QString &releaseId, QByteArrayView bytes)
{
    const std::optional<CoverType> type = coverTypeOf(bytes);
    if (!type || bytes.size() > kMaxCoverBytes || !isMusicBrainzId(releaseId))
        return std::nullopt;
    HeldFolder *folder = held(HeldFolder::Make::Yes);
    if (!folder)
        return std::nullopt;
    const std::string name = fileName(releaseId, *type);
    if (!folder->replace(name, std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size()))))
        return std::nullopt;
    // A cover of the other type kept before is the same release's, and out of date.
    folder->remove(fileName(releaseId, *type == CoverType::Jpeg ? CoverType::Png : CoverType::Jpeg));
    prune(*folder);
    return m_folder + QLatin1Char('/') + QString::fromStdString(name);
}

void CoverCache::forget(const QString &releaseId)
{
    HeldFolder *folder = isMusicBrainzId(releaseId) ? held(HeldFolder::Make::No) : nullptr;
    if (!folder)
        return;
    for (CoverType type : {CoverType::Jpeg, CoverType::Png})
        folder->remove(fileName(releaseId, type));
}

// Oldest first, until the folder is within both bounds.
void CoverCache::prune(HeldFolder &folder)
{
    folder.removeOldest([](std::string_view name) { return isCoverName(name); }, kMaxCovers, kMaxBytes);
}

}  // namespace rondalin
