// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/online/capped_fetcher.h"

#include <algorithm>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace rondalin {

namespace {

constexpr qint64 kReadBufferBytes = 64 * 1024;

}  // namespace

CappedFetcher::CappedFetcher(FetchOptions options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
    m_sendTimer.setSingleShot(true);
    m_sendTimer.setTimerType(Qt::PreciseTimer);  // the pause between requests is never cut short
    m_deadline.setSingleShot(true);
    connect(&m_sendTimer, &QTimer::timeout, this, &CappedFetcher::sendNext);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(Fetched::Outcome::TimedOut); });
}

CappedFetcher::~CappedFetcher()
{
    cancel();
}

void CappedFetcher::get(const QUrl &url, qint64 maxBytes, Done done)
{
    m_waiting.push_back({url, std::max<qint64>(maxBytes, 0), std::move(done)});
    if (!m_current && !m_sendTimer.isActive())
        m_sendTimer.start(0);
}

void CappedFetcher::cancel()
{
    ++m_generation;
    m_waiting.clear();
    m_sendTimer.stop();
    m_deadline.stop();
    m_current.reset();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_body.clear();
}

void CappedFetcher::sendNext()
{
    if (m_current || m_waiting.empty())
        return;
    const qint64 spacing = m_options.spacing.count();
    if (m_sinceLast.isValid() && m_sinceLast.elapsed() < spacing) {
        m_sendTimer.start(static_cast<int>(spacing - m_sinceLast.elapsed()));
        return;
    }
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    m_current = std::move(m_waiting.front());
    m_waiting.pop_front();
    QNetworkRequest request(m_current->url);
    request.setRawHeader("User-Agent", m_options.userAgent);
    // The bytes that come are the bytes the cap counts: nothing is inflated inside Qt.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    m_body.clear();
    m_sinceLast.start();
    m_reply = m_manager->get(request);
    m_reply->setReadBufferSize(kReadBufferBytes);
    m_deadline.start(m_options.timeout);
    // Every resend of Qt's counts as a request going out.
    connect(m_reply, &QNetworkReply::requestSent, this, [this] { m_sinceLast.start(); });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_current->maxBytes)
            finish(Fetched::Outcome::TooLarge);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (!take())
            finish(Fetched::Outcome::TooLarge);
    });
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        if (!take()) {
            finish(Fetched::Outcome::TooLarge);
            return;
        }
        const bool answered = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
                              (m_reply->error() == QNetworkReply::NoError || m_reply->error() >= QNetworkReply::ContentAccessDenied);
        finish(answered ? Fetched::Outcome::Answered : Fetched::Outcome::Unreachable);
    });
}

bool CappedFetcher::take()
{
    const qint64 cap = m_current ? m_current->maxBytes : 0;
    while (m_reply && m_reply->bytesAvailable() > 0 && m_body.size() <= cap) {
        const qsizetype had = m_body.size();
        const qint64 room = std::min<qint64>(m_reply->bytesAvailable(), cap + 1 - had);
        m_body.resize(had + room);
        const qint64 got = m_reply->read(m_body.data() + had, room);
        m_body.resize(had + std::clamp<qint64>(got, 0, room));
        if (got <= 0)
            break;
    }
    return m_body.size() <= cap;
}

void CappedFetcher::finish(Fetched::Outcome outcome)
{
    m_deadline.stop();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply || !m_current)
        return;
    reply->disconnect(this);
    Fetched fetched;
    fetched.outcome = outcome;
    if (outcome == Fetched::Outcome::Answered) {
        fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fetched.body = std::exchange(m_body, QByteArray());
    }
    reply->abort();
    reply->deleteLater();
    m_body.clear();
    Done done = std::move(m_current->done);
    m_current.reset();
    if (!m_waiting.empty())
        m_sendTimer.start(0);
    // Told from the event loop, after this reply's own signals are done.
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation, done = std::move(done), fetched = std::move(fetched)] {
            if (generation == m_generation)
                done(fetched);
        },
        Qt::QueuedConnection);
}

}  // namespace rondalin
