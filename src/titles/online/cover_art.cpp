// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/online/cover_art.h"

#include <algorithm>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "titles/online/musicbrainz_client.h"
#include "titles/musicbrainz_reply.h"

namespace rondalin {

namespace {

const QUrl kArchive(QStringLiteral("https://coverartarchive.org/"));
// What Qt may hold of an answer not yet read, as for the title lookups.
constexpr qint64 kReadBufferBytes = 64 * 1024;

bool isArchiveHost(const QString &host)
{
    return host == QLatin1StringView("archive.org") || host.endsWith(QLatin1StringView(".archive.org"));
}

}  // namespace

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
    m_timeoutTimer.setSingleShot(true);
    connect(&m_timeoutTimer, &QTimer::timeout, this, &CoverArt::abortReply);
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
    if (const std::optional<QString> kept = m_cache.find(m_releaseId)) {
        setFile(*kept);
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
    m_timeoutTimer.stop();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_body = QByteArray();
}

void CoverArt::request()
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    QNetworkRequest request(coverUrl(m_options.base, m_releaseId));
    request.setHeader(QNetworkRequest::UserAgentHeader, m_options.userAgent);
    request.setRawHeader("Accept", "image/jpeg, image/png");
    // The bytes as they come are the bytes the cap counts.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    // Each place the archive sends us on to is looked at before it is asked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_options.maxRedirects);

    m_refused = false;
    m_redirects = 0;
    m_body = QByteArray();
    m_reply = m_manager->get(request);
    m_reply->setReadBufferSize(kReadBufferBytes);
    m_timeoutTimer.start(m_options.timeout);
    // A reply given up is finished at once, inside abort(), and may still report on its way out.
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl &to) {
        if (reply != m_reply)
            return;
        // Counted here too: Qt 6.4 does not hold a redirect it leaves to us to its limit.
        if (++m_redirects <= m_options.maxRedirects && coverRedirectAllowed(m_options.base, to))
            emit reply->redirectAllowed();
        else
            abortReply();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply == m_reply ? reply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        if (length.isValid() && length.toLongLong() > CoverCache::kMaxCoverBytes)
            abortReply();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply == m_reply && !take())
            abortReply();
    });
    connect(m_reply, &QNetworkReply::finished, this, &CoverArt::finished);
}

bool CoverArt::take()
{
    // One byte past the cap is read, so that a cover of exactly the cap is told from a larger one.
    while (m_reply && m_reply->bytesAvailable() > 0 && m_body.size() <= CoverCache::kMaxCoverBytes) {
        const qsizetype had = m_body.size();
        const qint64 room = std::min<qint64>(m_reply->bytesAvailable(), CoverCache::kMaxCoverBytes + 1 - had);
        m_body.resize(had + room);
        const qint64 got = m_reply->read(m_body.data() + had, room);
        m_body.resize(had + std::clamp<qint64>(got, 0, room));
        if (got <= 0)
            break;
    }
    return m_body.size() <= CoverCache::kMaxCoverBytes;
}

void CoverArt::abortReply()
{
    if (!m_reply)
        return;
    m_refused = true;
    m_reply->abort();
}

void CoverArt::finished()
{
    m_timeoutTimer.stop();
    if (m_reply && !m_refused && !take())
        m_refused = true;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    const QByteArray body = std::exchange(m_body, QByteArray());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_refused || reply->error() != QNetworkReply::NoError || status != 200)
        return;
    if (const std::optional<QString> kept = m_cache.store(m_releaseId, body))
        setFile(*kept);
}

void CoverArt::setFile(QString file)
{
    if (file == m_file)
        return;
    m_file = std::move(file);
    emit changed();
}

}  // namespace rondalin
