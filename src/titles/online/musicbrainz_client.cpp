// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/online/musicbrainz_client.h"

#include <algorithm>
#include <utility>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "titles/disc_id.h"
#include "titles/musicbrainz_reply.h"

namespace rondalin {

namespace {

// What Qt may hold of an answer that has not been read yet: once it is full, Qt stops taking
// bytes from the connection until they are read, so that a server cannot pour in faster than
// the cap below is checked.
constexpr qint64 kReadBufferBytes = 64 * 1024;

QString tooLarge()
{
    return MusicBrainzClient::tr("MusicBrainz's answer was too large");
}

// What a broken connection says of the way to the service.
LookupFailure connectionFailure(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return LookupFailure::Refused;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyNotFoundError:
        return LookupFailure::Offline;
    case QNetworkReply::TimeoutError:
        return LookupFailure::TimedOut;
    case QNetworkReply::SslHandshakeFailedError:
        return LookupFailure::CertificateNotTrusted;
    default:
        return LookupFailure::Unreachable;
    }
}

}  // namespace

MusicBrainzClient::MusicBrainzClient(MusicBrainzOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    qRegisterMetaType<LookupAnswer>();
    m_sendTimer.setSingleShot(true);
    // Never early: the pause between two requests is MusicBrainz's rule, not a hint.
    m_sendTimer.setTimerType(Qt::PreciseTimer);
    m_timeoutTimer.setSingleShot(true);
    connect(&m_sendTimer, &QTimer::timeout, this, &MusicBrainzClient::send);
    connect(&m_timeoutTimer, &QTimer::timeout, this,
            [this] { abortReply(tr("MusicBrainz did not answer in time"), LookupFailure::TimedOut); });
}

MusicBrainzClient::~MusicBrainzClient()
{
    cancel();
}

QUrl MusicBrainzClient::lookupUrl(const QString &discId) const
{
    QUrl url = m_options.base.resolved(QUrl(QStringLiteral("discid/") + discId));
    url.setQuery(QStringLiteral("inc=recordings+artist-credits&fmt=json"));
    return url;
}

void MusicBrainzClient::lookUp(const QString &discId)
{
    cancel();
    // Only a disc id goes into the address.
    if (!isDiscId(discId))
        return;
    m_discId = discId;
    m_busyRetriesLeft = m_options.busyRetries;
    m_sendTimer.start(untilFree());
}

void MusicBrainzClient::countRequest(bool fromNow)
{
    if (!m_clock.isValid())
        m_clock.start();
    const std::chrono::milliseconds now(m_clock.elapsed());
    // A request adds a pause when it is made, and when Qt says it went out the pause runs from
    // then (`fromNow`), as the server sees it; each resend adds a pause of its own.
    if (fromNow)
        m_freeAt = std::max(m_freeAt, now + m_options.spacing);
    else
        m_freeAt = std::max(m_freeAt, now) + m_options.spacing;
}

std::chrono::milliseconds MusicBrainzClient::untilFree() const
{
    if (!m_clock.isValid())
        return std::chrono::milliseconds(0);
    return std::max(std::chrono::milliseconds(0), m_freeAt - std::chrono::milliseconds(m_clock.elapsed()));
}

void MusicBrainzClient::cancel()
{
    m_sendTimer.stop();
    m_timeoutTimer.stop();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_body = QByteArray();
    m_discId.clear();
}

void MusicBrainzClient::send()
{
    if (const std::chrono::milliseconds wait = untilFree(); wait.count() > 0) {
        m_sendTimer.start(wait);
        return;
    }
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    QNetworkRequest request(lookupUrl(m_discId));
    request.setHeader(QNetworkRequest::UserAgentHeader, m_options.userAgent);
    request.setRawHeader("Accept", "application/json");
    // Bytes as they come are the bytes the cap counts: an answer Qt would inflate could grow
    // many times over inside Qt before the first of them reached us.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);

    m_abortedBecause.clear();
    m_abortFailure = LookupFailure::None;
    m_certificateRefused = false;
    m_body = QByteArray();
    m_requestsSent = 0;
    countRequest(false);
    m_reply = m_manager->get(request);
    // Set before the request starts, which Qt does from the event loop.
    m_reply->setReadBufferSize(kReadBufferBytes);
    m_timeoutTimer.start(m_options.timeout);
    // Qt sends a request again, at once and up to three times, when the connection breaks
    // before a whole status line has come (Qt 6.4 has no setting for it). Each one counts
    // towards the pause before the next request.
    connect(m_reply, &QNetworkReply::requestSent, this, [this] { countRequest(++m_requestsSent == 1); });
    // A reply that says it is larger than any real answer is given up at once, one that shows
    // it the moment it passes the cap.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxReplyBytes)
            abortReply(tooLarge(), LookupFailure::BadAnswer);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (!take())
            abortReply(tooLarge(), LookupFailure::BadAnswer);
    });
    connect(m_reply, &QNetworkReply::finished, this, &MusicBrainzClient::finished);
#if QT_CONFIG(ssl)
    // Nothing is ignored: a certificate that is not trusted ends the request, and is told.
    connect(m_reply, &QNetworkReply::sslErrors, this, [this] { m_certificateRefused = true; });
#endif
}

bool MusicBrainzClient::take()
{
    // One byte past the cap is read, so that an answer of exactly kMaxReplyBytes is told from
    // a larger one; no more is ever taken in.
    while (m_reply && m_reply->bytesAvailable() > 0 && m_body.size() <= kMaxReplyBytes) {
        const qsizetype had = m_body.size();
        const qint64 room = std::min<qint64>(m_reply->bytesAvailable(), kMaxReplyBytes + 1 - had);
        m_body.resize(had + room);
        const qint64 got = m_reply->read(m_body.data() + had, room);
        m_body.resize(had + std::clamp<qint64>(got, 0, room));
        if (got <= 0)
            break;
    }
    return m_body.size() <= kMaxReplyBytes;
}

void MusicBrainzClient::abortReply(QString why, LookupFailure failure)
{
    if (!m_reply)
        return;
    m_abortedBecause = std::move(why);
    m_abortFailure = failure;
    m_reply->abort();
}

void MusicBrainzClient::finished()
{
    m_timeoutTimer.stop();
    if (m_reply && m_abortedBecause.isEmpty() && !take()) {
        m_abortedBecause = tooLarge();
        m_abortFailure = LookupFailure::BadAnswer;
    }
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    const QByteArray body = std::exchange(m_body, QByteArray());

    if (!m_abortedBecause.isEmpty()) {
        fail(m_abortFailure, m_abortedBecause);
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 503 && m_busyRetriesLeft > 0) {
        --m_busyRetriesLeft;
        std::chrono::milliseconds pause = m_options.busyPause;
        bool isNumber = false;
        const qint64 asked = reply->rawHeader("Retry-After").trimmed().toLongLong(&isNumber);
        // The pause the service asks for, up to kMaxBusyPause (capped first, so that no number
        // it sends can overflow the conversion).
        if (isNumber && asked > 0)
            pause = std::clamp<std::chrono::milliseconds>(std::chrono::seconds(std::min<qint64>(asked, 3600)), pause,
                                                          std::max<std::chrono::milliseconds>(pause, kMaxBusyPause));
        m_sendTimer.start(std::max(pause, untilFree()));
        return;
    }
    if (status == 503 || status == 429) {
        fail(LookupFailure::Busy, tr("MusicBrainz is busy"));
        return;
    }
    if (status == 404) {
        answer(LookupResult::NotFound, tr("MusicBrainz does not know this disc"));
        return;
    }
    if (status > 0 && status != 200) {
        fail(LookupFailure::BadAnswer, tr("MusicBrainz answered %1", "an HTTP status code").arg(status));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(m_certificateRefused ? LookupFailure::CertificateNotTrusted : connectionFailure(reply->error()),
             tr("MusicBrainz could not be reached"));
        return;
    }
    ReplyReading reading = readDiscIdReply(body, m_discId);
    switch (reading.kind) {
    case ReplyKind::Found:
        answer(LookupResult::Found, {}, std::move(reading.text));
        break;
    case ReplyKind::NotFound:
        answer(LookupResult::NotFound, tr("MusicBrainz does not know this disc"));
        break;
    case ReplyKind::Malformed:
        fail(LookupFailure::BadAnswer, tr("MusicBrainz's answer could not be read"));
        break;
    }
}

void MusicBrainzClient::answer(LookupResult result, QString note, DiscText text, LookupFailure failure)
{
    LookupAnswer reply{m_discId, result, std::move(text), std::move(note), failure};
    m_discId.clear();
    emit answered(reply);
}

}  // namespace rondalin
