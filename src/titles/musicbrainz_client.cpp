/*
 * Runs one disc id lookup at a time against the MusicBrainz web service, driven by two timers and
 * the signals of one network reply. lookUp stores the id and starts the send timer, send issues
 * the request and starts the timeout, and finished either sets the send timer again for a busy
 * service or ends in answer, which emits the result. Timeouts and oversized replies go through
 * abortReply and so end in finished as well. These steps share the stored id, the reply pointer
 * and the abort reason, so the order in which they are set and cleared matters.
 */
#include "titles/musicbrainz_client.h"

#include <algorithm>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "titles/disc_id.h"
#include "titles/musicbrainz_reply.h"

#ifndef RONDALIN_VERSION
#define RONDALIN_VERSION "0"
#endif
#ifndef RONDALIN_CONTACT
#define RONDALIN_CONTACT "rondalin@example.org"
#endif

namespace rondalin {

namespace {

const QUrl kDefaultBase(QStringLiteral("https://musicbrainz.org/ws/2/"));

// An address from the environment is taken only when it is a plain http or https address.
QUrl baseFromEnvironment()
{
    const QString given = qEnvironmentVariable("RONDALIN_MUSICBRAINZ_URL");
    if (given.isEmpty())
        return kDefaultBase;
    QUrl url(given, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1StringView("http") && url.scheme() != QLatin1StringView("https"))
        || url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return kDefaultBase;
    // resolved() replaces whatever follows the last slash, so a base ending in "/ws/2" would lose
    // its "2" when "discid/" is added.
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

}  // namespace

MusicBrainzOptions MusicBrainzOptions::fromEnvironment()
{
    MusicBrainzOptions options;
    options.base = baseFromEnvironment();
    options.userAgent = QByteArrayLiteral("Rondalin/" RONDALIN_VERSION " ( " RONDALIN_CONTACT " )");
    return options;
}

MusicBrainzClient::MusicBrainzClient(MusicBrainzOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    qRegisterMetaType<LookupAnswer>();
    m_sendTimer.setSingleShot(true);
    m_timeoutTimer.setSingleShot(true);
    connect(&m_sendTimer, &QTimer::timeout, this, &MusicBrainzClient::send);
    connect(&m_timeoutTimer, &QTimer::timeout, this,
            [this] { abortReply(QStringLiteral("MusicBrainz did not answer in time")); });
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
    // Comes before the check on the id, so text that is not a disc id still ends the lookup under
    // way.
    cancel();
    // Only a disc id goes into the address.
    if (!isDiscId(discId))
        return;
    m_discId = discId;
    m_busyRetriesLeft = m_options.busyRetries;
    // With 1000 ms spacing, a request sent 300 ms ago means a wait of 700 ms. The first lookup
    // counts as a full spacing elapsed and waits 0, as does one after a long gap.
    const auto since = m_lastSent.isValid() ? std::chrono::milliseconds(m_lastSent.elapsed()) : m_options.spacing;
    m_sendTimer.start(std::max(std::chrono::milliseconds(0), m_options.spacing - since));
}

void MusicBrainzClient::cancel()
{
    m_sendTimer.stop();
    m_timeoutTimer.stop();
    if (m_reply) {
        // abort() emits finished at once, so the member is cleared and the signals are cut first;
        // otherwise the dropped reply would call back into finished().
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_discId.clear();
}

void MusicBrainzClient::send()
{
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        // A redirect is not followed: its 3xx status reaches finished() and is reported as a
        // failure.
        m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    QNetworkRequest request(lookupUrl(m_discId));
    request.setHeader(QNetworkRequest::UserAgentHeader, m_options.userAgent);
    request.setRawHeader("Accept", "application/json");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);

    // A reason left from an earlier request would make finished() report this one as aborted.
    m_abortedBecause.clear();
    // Restarted for retries too, so the next lookup is spaced from the latest request.
    m_lastSent.start();
    m_reply = m_manager->get(request);
    m_timeoutTimer.start(m_options.timeout);
    // A reply that says or shows it is larger than any real answer is given up at once.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxReplyBytes)
            abortReply(QStringLiteral("MusicBrainz's answer was too large"));
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > kMaxReplyBytes)
            abortReply(QStringLiteral("MusicBrainz's answer was too large"));
    });
    connect(m_reply, &QNetworkReply::finished, this, &MusicBrainzClient::finished);
}

void MusicBrainzClient::abortReply(QString why)
{
    if (!m_reply)
        return;
    // Set before abort(), which runs finished() before it returns; that method reads the reason to
    // choose its note.
    m_abortedBecause = std::move(why);
    m_reply->abort();
}

void MusicBrainzClient::finished()
{
    m_timeoutTimer.stop();
    // The member is emptied before an answer goes out, so a slot that starts a new lookup does not
    // find this reply still in place. Deletion is deferred because the reply is still emitting its
    // signal.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();

    if (!m_abortedBecause.isEmpty()) {
        answer(LookupResult::Failed, m_abortedBecause);
        return;
    }
    // Without an HTTP response the attribute is missing and this is 0, which ends below as "could
    // not be reached".
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // 503 and 404 are handled ahead of the error() test because Qt reports them as errors as well.
    if (status == 503 && m_busyRetriesLeft > 0) {
        // m_discId is kept, so send() repeats the same request; 2 retries mean at most 3 requests.
        --m_busyRetriesLeft;
        std::chrono::milliseconds pause = m_options.busyPause;
        bool isNumber = false;
        // A Retry-After holding a date is not a number and leaves the configured pause. With a
        // pause of 10 s, a request for 3 s still waits 10, 30 s waits 30, and 900 s is held at
        // 300.
        const qint64 asked = reply->rawHeader("Retry-After").trimmed().toLongLong(&isNumber);
        // The pause the service asks for, up to kMaxBusyPause (capped first, so that no number
        // it sends can overflow the conversion).
        if (isNumber && asked > 0)
            pause = std::clamp<std::chrono::milliseconds>(std::chrono::seconds(std::min<qint64>(asked, 3600)), pause,
                                                          std::max<std::chrono::milliseconds>(pause, kMaxBusyPause));
        m_sendTimer.start(pause);
        return;
    }
    if (status == 503) {
        answer(LookupResult::Failed, QStringLiteral("MusicBrainz is busy"));
        return;
    }
    if (status == 404) {
        answer(LookupResult::NotFound, QStringLiteral("MusicBrainz does not know this disc"));
        return;
    }
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        answer(LookupResult::Failed, status > 0 ? QStringLiteral("MusicBrainz answered %1").arg(status)
                                                : QStringLiteral("MusicBrainz could not be reached"));
        return;
    }
    // One byte past the limit is read, so a body exactly at the limit can be told from a longer
    // one.
    const QByteArray body = reply->read(kMaxReplyBytes + 1);
    if (body.size() > kMaxReplyBytes) {
        answer(LookupResult::Failed, QStringLiteral("MusicBrainz's answer was too large"));
        return;
    }
    ReplyReading reading = readDiscIdReply(body, m_discId);
    switch (reading.kind) {
    case ReplyKind::Found:
        answer(LookupResult::Found, {}, std::move(reading.text));
        break;
    case ReplyKind::NotFound:
        answer(LookupResult::NotFound, QStringLiteral("MusicBrainz does not know this disc"));
        break;
    case ReplyKind::Malformed:
        answer(LookupResult::Failed, QStringLiteral("MusicBrainz's answer could not be read"));
        break;
    }
}

void MusicBrainzClient::answer(LookupResult result, QString note, DiscText text)
{
    LookupAnswer reply{m_discId, result, std::move(text), std::move(note)};
    // Cleared after the copy but before the signal: a slot may call lookUp(), and clearing later
    // would wipe the new id.
    m_discId.clear();
    emit answered(reply);
}

}  // namespace rondalin
