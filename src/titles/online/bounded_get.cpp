// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/online/bounded_get.h"

#include <algorithm>
#include <utility>

#include <QNetworkAccessManager>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rondalin {

namespace {

// What Qt may hold of an answer not yet read: once it is full, Qt stops taking bytes from the
// connection until they are read, so that a server cannot pour in faster than the cap is checked.
constexpr qint64 kReadBufferBytes = 64 * 1024;

// The inodes of the process's sockets, from /proc/self/fd.
std::set<unsigned long> socketInodes()
{
    std::set<unsigned long> inodes;
    DIR *folder = ::opendir("/proc/self/fd");
    if (!folder)
        return inodes;
    while (const dirent *entry = ::readdir(folder)) {
        char target[64] = {};
        const std::string path = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        unsigned long inode = 0;
        if (length > 0 && std::sscanf(target, "socket:[%lu]", &inode) == 1)
            inodes.insert(inode);
    }
    ::closedir(folder);
    return inodes;
}

// Shuts down (never closes: the descriptor stays Qt's) each TCP connection of the process to
// `port` whose socket is not among `before`. Qt 6.4 reads a head that does not end on its
// network thread without ever returning to that thread's event loop while bytes keep coming,
// so an abort, which waits for that loop, never arrives, and the manager's end waits for the
// thread in vain; a connection shut down makes the read fail, and the thread comes back.
void shutDownConnectionsSince(const std::set<unsigned long> &before, int port)
{
    DIR *folder = ::opendir("/proc/self/fd");
    if (!folder)
        return;
    while (const dirent *entry = ::readdir(folder)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd < 0 || fd > INT32_MAX)
            continue;
        struct stat status {};
        if (::fstat(int(fd), &status) != 0 || !S_ISSOCK(status.st_mode) || before.count(status.st_ino) > 0)
            continue;
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        int type = 0;
        socklen_t typeSize = sizeof type;
        if (::getsockopt(int(fd), SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM
            || ::getpeername(int(fd), reinterpret_cast<sockaddr *>(&peer), &size) != 0)
            continue;
        int peerPort = -1;
        if (peer.ss_family == AF_INET)
            peerPort = ntohs(reinterpret_cast<const sockaddr_in *>(&peer)->sin_port);
        else if (peer.ss_family == AF_INET6)
            peerPort = ntohs(reinterpret_cast<const sockaddr_in6 *>(&peer)->sin6_port);
        if (peerPort == port)
            ::shutdown(int(fd), SHUT_RDWR);
    }
    ::closedir(folder);
}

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
    // The bytes that come are the bytes the cap counts: nothing is inflated inside Qt. Nothing
    // is kept between requests either: no cache, no cookies.
    m_request.setRawHeader("Accept-Encoding", "identity");
    m_request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    m_request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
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
    // The hop's own connection is made after this, on Qt's thread.
    m_socketsBefore = socketInodes();
    m_manager = std::make_unique<QNetworkAccessManager>();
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
    if (m_reply && !m_reply->isFinished())
        shutDownConnectionsSince(m_socketsBefore, m_reply->url().port(m_reply->url().scheme() == u"https" ? 443 : 80));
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
    std::unique_ptr<QNetworkAccessManager> manager = std::move(m_manager);
    if (manager && when == Drop::Later)
        manager.release()->deleteLater();
}

}  // namespace rondalin
