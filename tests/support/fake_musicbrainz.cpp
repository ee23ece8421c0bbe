/*
 * Serves HTTP on a loopback port from answers queued for each disc id, and records every request
 * it parses for the test to inspect. A connection carries one request: bytes are gathered until
 * the blank line after the headers, the path selects an answer, and the socket is closed once the
 * reply is written. All of it runs in slots, so nothing is answered unless the test lets the event
 * loop run. The port is known only after listen() has succeeded.
 */
#include "support/fake_musicbrainz.h"

#include <memory>

#include <QFile>
#include <QTcpSocket>

namespace rondalin::testing {

namespace {

constexpr qsizetype kMaxRequestBytes = 64 * 1024;

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

}  // namespace

FakeMusicBrainz::FakeMusicBrainz()
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

FakeMusicBrainz::~FakeMusicBrainz() = default;

bool FakeMusicBrainz::listen()
{
    // The port stays the same after close(), so that a test can tell a closed port from a silent one.
    if (!m_server.listen(QHostAddress::LocalHost, m_port))
        return false;
    // The first listen() passes port 0, which lets the system pick a free one; the number kept
    // here is what later calls ask for again.
    m_port = m_server.serverPort();
    // Restarted by every successful listen(), so request times count from the latest one.
    m_clock.start();
    return true;
}

void FakeMusicBrainz::close()
{
    m_server.close();
}

QString FakeMusicBrainz::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/ws/2/").arg(m_port);
}

void FakeMusicBrainz::answer(const QString &discId, QList<Answer> answers)
{
    // Replaces whatever was still queued for this disc.
    m_answers[discId] = std::deque<Answer>(answers.begin(), answers.end());
}

void FakeMusicBrainz::serve(QTcpSocket *socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // A request may arrive in several pieces; the buffer is shared with the slot and lives as long
    // as the connection to it.
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
        received->append(socket->readAll());
        if (received->size() > kMaxRequestBytes) {
            socket->abort();
            return;
        }
        const qsizetype end = received->indexOf("\r\n\r\n");
        // More bytes can arrive after the headers were handled, above all on a silent connection
        // that stays open; the mark keeps the request from being recorded and answered twice.
        if (end < 0 || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);

        Request request;
        request.atMs = m_clock.elapsed();
        const QList<QByteArray> lines = received->left(end).split('\n');
        // In "GET /ws/2/discid/abc?inc=x HTTP/1.1" the second word is the path; value() gives an
        // empty one for a malformed line instead of failing.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.path = first.value(1);
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "user-agent")
                request.userAgent = line.mid(colon + 1).trimmed();
        }
        m_requests.append(request);

        bool silent = false;
        const QByteArray response = respond(request.path, &silent);
        // The request is already recorded, and the socket stays open so that the client waits.
        if (silent)
            return;
        socket->write(response);
        // Closes only after the pending response bytes have been written.
        socket->disconnectFromHost();
    });
}

QByteArray FakeMusicBrainz::respond(const QByteArray &path, bool *silent)
{
    const QUrl url(QString::fromLatin1(path));
    const QString prefix = QStringLiteral("/ws/2/discid/");
    Answer answer{404, R"({"error":"Not Found","help":"For usage, please see: https://musicbrainz.org/development/mmd"})", {}, true, false};
    if (url.path().startsWith(prefix)) {
        const auto found = m_answers.find(url.path().mid(prefix.size()));
        if (found != m_answers.end() && !found->second.empty()) {
            answer = found->second.front();
            // With 503 and 200 queued, the first request gets 503 and takes it off; 200 is then
            // the last and stays for all later ones.
            if (found->second.size() > 1)
                found->second.pop_front();
        }
    }
    *silent = answer.silent;
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
    response += "Content-Type: application/json; charset=utf-8\r\nConnection: close\r\n";
    if (answer.sendLength)
        response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    for (const auto &[name, value] : answer.headers)
        response += name + ": " + value + "\r\n";
    return response + "\r\n" + answer.body;
}

QByteArray titlesFixture(const QString &name)
{
    QFile file(QStringLiteral(RONDALIN_TITLES_FIXTURES "/") + name);
    // A fixture that cannot be opened gives empty bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

}  // namespace rondalin::testing
