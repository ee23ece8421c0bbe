// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/online/musicbrainz_client.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "titles/disc_id.h"
#include "titles/musicbrainz_reply.h"

namespace rondalin {

namespace {

// The texts are the class's, their context written out: lupdate takes this file's functions
// for ones outside the namespace.

QString tooLarge()
{
    return QCoreApplication::translate("rondalin::MusicBrainzClient", "MusicBrainz's answer was too large");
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
    connect(&m_sendTimer, &QTimer::timeout, this, &MusicBrainzClient::send);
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
    if (m_get) {
        m_get->disconnect(this);
        std::exchange(m_get, nullptr)->deleteLater();
    }
    m_discId.clear();
}

void MusicBrainzClient::send()
{
    if (const std::chrono::milliseconds wait = untilFree(); wait.count() > 0) {
        m_sendTimer.start(wait);
        return;
    }
    QNetworkRequest request(lookupUrl(m_discId));
    request.setHeader(QNetworkRequest::UserAgentHeader, m_options.userAgent);
    request.setRawHeader("Accept", "application/json");

    GetBounds bounds;
    bounds.deadline = m_options.timeout;
    bounds.maxBodyBytes = kMaxReplyBytes;
    m_requestsSent = 0;
    countRequest(false);
    m_get = new BoundedGet(std::move(request), std::move(bounds), this);
    // Qt sends a request again, at once and up to three times, when the connection breaks
    // before a whole status line has come (Qt 6.4 has no setting for it). Each one counts
    // towards the pause before the next request.
    connect(m_get, &BoundedGet::requestSent, this, [this] { countRequest(++m_requestsSent == 1); });
    connect(m_get, &BoundedGet::ended, this, &MusicBrainzClient::finished);
}

void MusicBrainzClient::finished(BoundedGet::End end)
{
    BoundedGet *get = std::exchange(m_get, nullptr);
    if (!get)
        return;
    get->deleteLater();
    if (end == BoundedGet::End::TimedOut) {
        fail(LookupFailure::TimedOut,
            QCoreApplication::translate("rondalin::MusicBrainzClient", "MusicBrainz did not answer in time"));
        return;
    }
    if (end == BoundedGet::End::TooLarge) {
        fail(LookupFailure::BadAnswer, tooLarge());
        return;
    }
    if (end != BoundedGet::End::Answered) {
        fail(LookupFailure::Unreachable,
            QCoreApplication::translate("rondalin::MusicBrainzClient", "MusicBrainz could not be reached"));
        return;
    }
    const QByteArray &body = get->body();
    const int status = get->status();
    if (status == 503 && m_busyRetriesLeft > 0) {
        --m_busyRetriesLeft;
        std::chrono::milliseconds pause = m_options.busyPause;
        bool isNumber = false;
        const qint64 asked = get->rawHeader("Retry-After").trimmed().toLongLong(&isNumber);
        // The pause the service asks for, up to kMaxBusyPause (capped first, so that no number
        // it sends can overflow the conversion).
        if (isNumber && asked > 0)
            pause = std::clamp<std::chrono::milliseconds>(std::chrono::seconds(std::min<qint64>(asked, 3600)), pause,
                                                          std::max<std::chrono::milliseconds>(pause, kMaxBusyPause));
        m_sendTimer.start(std::max(pause, untilFree()));
        return;
    }
    if (status == 503 || status == 429) {
        fail(LookupFailure::Busy, QCoreApplication::translate("rondalin::MusicBrainzClient", "MusicBrainz is busy"));
        return;
    }
    if (status == 404) {
        answer(LookupResult::NotFound,
            QCoreApplication::translate("rondalin::MusicBrainzClient", "MusicBrainz does not know this disc"));
        return;
    }
    if (status > 0 && status != 200) {
        fail(LookupFailure::BadAnswer,
            QCoreApplication::translate("rondalin::MusicBrainzClient", "MusicBrainz answered %1", "an HTTP status code")
                .arg(status));
        return;
    }
    if (get->error() != QNetworkReply::NoError) {
        fail(get->certificateRefused() ? LookupFailure::CertificateNotTrusted : connectionFailure(get->error()),
             QCoreApplication::translate("rondalin::MusicBrainzClient", "MusicBrainz could not be reached"));
        return;
    }
    ReplyReading reading = readDiscIdReply(body, m_discId);
    switch (reading.kind) {
    case ReplyKind::Found:
        answer(LookupResult::Found, {}, std::move(reading.text));
        break;
    case ReplyKind::NotFound:
        answer(LookupResult::NotFound,
            QCoreApplication::translate("rondalin::MusicBrainzClient", "MusicBrainz does not know this disc"));
        break;
    case ReplyKind::Malformed:
        fail(LookupFailure::BadAnswer,
            QCoreApplication::translate("rondalin::MusicBrainzClient", "MusicBrainz's answer could not be read"));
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
