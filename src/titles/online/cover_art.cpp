// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/online/cover_art.h"

#include <optional>
#include <utility>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <QNetworkReply>
#include <QNetworkRequest>

#include "titles/online/musicbrainz_client.h"
#include "titles/musicbrainz_reply.h"

namespace rondalin {

namespace {

const QUrl kArchive(QStringLiteral("https://coverartarchive.org/"));

bool isArchiveHost(const QString &host)
{
    return host == QLatin1StringView("archive.org") || host.endsWith(QLatin1StringView(".archive.org"));
}

}  // namespace

bool isSaneCover(const QByteArray &bytes)
{
    const std::optional<CoverType> type = coverTypeOf(bytes);
    if (!type)
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, *type == CoverType::Jpeg ? "jpeg" : "png");
    // No guessing by content: what the bytes said they are is what is read.
    reader.setDecideFormatFromContent(false);
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > kMaxCoverSide || declared.height() > kMaxCoverSide)
        return false;
    QImage image;
    if (!reader.read(&image) || image.size() != declared)
        return false;
    // A JPEG cut short is filled out in grey by the decoder, which says so only in a warning;
    // its bytes must end as a JPEG ends.
    return *type == CoverType::Png || bytes.endsWith(QByteArrayView("\xff\xd9", 2));
}

QUrl coverUrl(const QUrl &base, const QString &releaseId)
{
    return base.resolved(QUrl(QStringLiteral("release/") + releaseId + QStringLiteral("/front-250")));
}

bool coverRedirectAllowed(const QUrl &base, const QUrl &to)
{
    if (!to.isValid() || to.scheme() != base.scheme() || !to.userInfo().isEmpty())
        return false;
    const QString host = to.host().toLower();
    if (host == base.host().toLower() && to.port(-1) == base.port(-1))
        return true;
    return base.host() == kArchive.host() && to.port(-1) == -1 && isArchiveHost(host);
}

CoverArt::CoverArt(CoverArtOptions options, QString folder, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_cache(std::move(folder))
{
}

CoverArt::~CoverArt()
{
    cancel();
}

void CoverArt::show(const QString &releaseId)
{
    if (releaseId == m_releaseId)
        return;
    cancel();
    m_releaseId = isMusicBrainzId(releaseId) ? releaseId : QString();
    if (m_releaseId.isEmpty() || m_cache.folder().isEmpty()) {
        setFile({});
        return;
    }
    if (m_cache.find(m_releaseId)) {
        showKept();
        return;
    }
    setFile({});
    // One request a release and run: a release without a cover is not asked again and again.
    if (!m_options.base.isEmpty() && m_asked.insert(m_releaseId).second)
        request();
}

void CoverArt::forget(const QString &releaseId)
{
    if (releaseId == m_releaseId) {
        cancel();
        m_releaseId.clear();
        setFile({});
    }
    m_asked.erase(releaseId);
    m_cache.forget(releaseId);
}

void CoverArt::cancel()
{
    if (m_get) {
        m_get->disconnect(this);
        std::exchange(m_get, nullptr)->deleteLater();
    }
}

void CoverArt::request()
{
    QNetworkRequest request(coverUrl(m_options.base, m_releaseId));
    request.setHeader(QNetworkRequest::UserAgentHeader, m_options.userAgent);
    request.setRawHeader("Accept", "image/jpeg, image/png");

    GetBounds bounds;
    bounds.deadline = m_options.timeout;
    bounds.maxBodyBytes = CoverCache::kMaxCoverBytes;
    // Each place the archive sends us on to is looked at before it is asked.
    bounds.maxRedirects = m_options.maxRedirects;
    bounds.mayFollow = [base = m_options.base](const QUrl &to) { return coverRedirectAllowed(base, to); };
    m_get = new BoundedGet(std::move(request), std::move(bounds), this);
    connect(m_get, &BoundedGet::ended, this, &CoverArt::finished);
}

void CoverArt::finished(BoundedGet::End end)
{
    BoundedGet *get = std::exchange(m_get, nullptr);
    if (!get)
        return;
    get->deleteLater();
    if (end != BoundedGet::End::Answered || get->error() != QNetworkReply::NoError || get->status() != 200
        || !isSaneCover(get->body()))
        return;
    if (m_cache.store(m_releaseId, get->body()))
        showKept();
}

// The kept cover of the release, as the copy the player holds.
void CoverArt::showKept()
{
    UniqueFd copy = m_cache.heldCopy(m_releaseId);
    const QString file = copy ? QString::fromStdString(heldFilePath(copy.get())) : QString();
    // The old copy goes once the new one is named, so that the two never share a number.
    setFile(file);
    m_held = std::move(copy);
}

void CoverArt::setFile(QString file)
{
    if (file == m_file)
        return;
    m_file = std::move(file);
    emit changed();
}

}  // namespace rondalin
