// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/online/bounded_get.h"

#include <algorithm>
#include <utility>

#include <QNetworkAccessManager>

namespace rondalin {

namespace {

// What Qt may hold of an answer not yet read: once it is full, Qt stops taking bytes from the
// connection until they are read, so that a server cannot pour in faster than the cap is checked.
constexpr qint64 kReadBufferBytes = 64 * 1024;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

BoundedGet::BoundedGet(QNetworkRequest request, GetBounds bounds, QObject *parent)
    : QObject(parent), m_request(std::move(request)), m_bounds(std::move(bounds))
{
    m_deadline.setSingleShot(true);
    m_headDeadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { stop(End::TimedOut); });
    connect(&m_headDeadline, &QTimer::timeout, this, [this] { stop(End::TimedOut); });
    // Each hop is looked at and asked for here, one request each.
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_running = true;
    m_deadline.start(m_bounds.deadline);
    send(m_request.url());
}

BoundedGet::~BoundedGet()
{
    dropHop(Drop::Now);
}

void BoundedGet::giveUp()
{
    stop(End::GivenUp);
}

QByteArray BoundedGet::rawHeader(const QByteArray &name) const
{
    for (const auto &[key, value] : m_headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

void BoundedGet::send(const QUrl &url)
{
    QNetworkRequest request = m_request;
    request.setUrl(url);
    m_manager = new QNetworkAccessManager;
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_manager->get(request);
    // Set before the request starts, which Qt does from the event loop.
    m_reply->setReadBufferSize(kReadBufferBytes);
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        m_headDeadline.start(m_bounds.headDeadline);
        emit requestSent();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        if (reply != m_reply)
            return;
        m_headDeadline.stop();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_bounds.maxBodyBytes)
            stop(End::TooLarge);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply == m_reply && !take())
            stop(End::TooLarge);
    });
    connect(reply, &QNetworkReply::finished, this, &BoundedGet::hopFinished);
#if QT_CONFIG(ssl)
    // Nothing is ignored: a certificate that is not trusted ends the request.
    connect(reply, &QNetworkReply::sslErrors, this, [this] { m_certificateRefused = true; });
#endif
}

bool BoundedGet::take()
{
    // One byte past the cap is read, so that an answer of exactly the cap is told from a larger one.
    const qint64 cap = m_bounds.maxBodyBytes;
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

void BoundedGet::stop(End end)
{
    if (!m_running || m_stopping)
        return;
    m_end = end;
    m_stopping = true;
    // Finished at once, inside abort(), unless it had finished already.
    if (m_reply && !m_reply->isFinished())
        m_reply->abort();
    if (m_running)
        this->end(end);
}

void BoundedGet::hopFinished()
{
    if (!m_running || sender() != m_reply)
        return;
    if (m_stopping) {
        end(m_end);
        return;
    }
    if (!take()) {
        end(End::TooLarge);
        return;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_bounds.mayFollow && isRedirect(status) && m_reply->error() == QNetworkReply::NoError) {
        const QUrl to = m_reply->url().resolved(QUrl::fromEncoded(m_reply->rawHeader("Location"), QUrl::StrictMode));
        if (++m_redirects > m_bounds.maxRedirects || !m_bounds.mayFollow(to)) {
            end(End::Refused);
            return;
        }
        dropHop();
        m_body.clear();
        send(to);
        return;
    }
    end(End::Answered);
}

void BoundedGet::end(End end)
{
    m_deadline.stop();
    m_headDeadline.stop();
    if (m_reply) {
        m_status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_error = m_reply->error();
        m_headers = m_reply->rawHeaderPairs();
    }
    if (end != End::Answered)
        m_body.clear();
    dropHop();
    m_running = false;
    m_stopping = false;
    emit ended(end);
}

// The hop's manager goes, and with its network thread the connection, whatever state it is in:
// later, unless told otherwise, as this may run inside one of the reply's own signals.
void BoundedGet::dropHop(Drop when)
{
    if (m_reply) {
        m_reply->disconnect(this);
        if (!m_reply->isFinished())
            m_reply->abort();
        m_reply = nullptr;
    }
    QNetworkAccessManager *manager = std::exchange(m_manager, nullptr);
    if (manager && when == Drop::Now)
        delete manager;
    else if (manager)
        manager->deleteLater();
}

}  // namespace rondalin
