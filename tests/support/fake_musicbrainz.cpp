// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_musicbrainz.h"

#include <memory>

#include <sys/socket.h>

#include <QFile>
#include <QTcpSocket>
#include <QTimer>

namespace rondalin::testing {

namespace {

constexpr qsizetype kMaxRequestBytes = 64 * 1024;
constexpr qsizetype kBlockBytes = 64 * 1024;

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 307:
        return "Temporary Redirect";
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

void FakeMusicBrainz::answerPath(const QString &path, QList<Answer> answers)
{
    m_pathAnswers[path] = std::deque<Answer>(answers.begin(), answers.end());
}

void FakeMusicBrainz::serve(QTcpSocket *socket)
{
    socket->setParent(this);
    ++m_open;
    connect(socket, &QTcpSocket::disconnected, this, [this] { --m_open; });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
        received->append(socket->readAll());
        if (received->size() > kMaxRequestBytes) {
            socket->abort();
            return;
        }
        const qsizetype end = received->indexOf("\r\n\r\n");
        if (end < 0 || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);

        Request request;
        request.atMs = m_clock.elapsed();
        const QList<QByteArray> lines = received->left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.path = first.value(1);
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "user-agent")
                request.userAgent = line.mid(colon + 1).trimmed();
        }
        m_requests.append(request);
        send(socket, answerFor(request.path));
    });
}

FakeMusicBrainz::Answer FakeMusicBrainz::answerFor(const QByteArray &path)
{
    const QUrl url(QString::fromLatin1(path));
    const QString prefix = QStringLiteral("/ws/2/discid/");
    Answer answer{404, R"({"error":"Not Found","help":"For usage, please see: https://musicbrainz.org/development/mmd"})", {}, true};
    if (const auto found = m_pathAnswers.find(url.path()); found != m_pathAnswers.end() && !found->second.empty()) {
        answer = found->second.front();
        if (found->second.size() > 1)
            found->second.pop_front();
    } else if (url.path().startsWith(prefix)) {
        const auto found = m_answers.find(url.path().mid(prefix.size()));
        if (found != m_answers.end() && !found->second.empty()) {
            answer = found->second.front();
            if (found->second.size() > 1)
                found->second.pop_front();
        }
    }
    return answer;
}

QByteArray FakeMusicBrainz::head(const Answer &answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
    head += "Content-Type: application/json; charset=utf-8\r\nConnection: close\r\n";
    if (answer.sendLength)
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    if (answer.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    for (const auto &[name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    return head + "\r\n";
}

void FakeMusicBrainz::send(QTcpSocket *socket, const Answer &answer)
{
    connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) { m_bytesTaken += bytes; });
    switch (answer.shape) {
    case Shape::Silent:
        return;
    case Shape::Close:
        socket->disconnectFromHost();
        return;
    case Shape::Reset: {
        // With a linger of no time, closing sends a reset instead of an orderly end.
        const linger now{1, 0};
        ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
        socket->abort();
        return;
    }
    case Shape::Raw:
        socket->write(answer.body);
        socket->disconnectFromHost();
        return;
    case Shape::Whole:
        socket->write(head(answer) + answer.body);
        socket->disconnectFromHost();
        return;
    case Shape::Endless:
    case Shape::EndlessStatusLine:
    case Shape::EndlessHeader:
    case Shape::EndlessHeaderLines: {
        // A block is written whenever less than one waits, and the system's send buffer is kept
        // small, so that what the connection took is about what the client read. A head that
        // never ends is sent as fast as the system takes it instead, so that the client always
        // has more of it waiting, as from a server on a fast line.
        const bool endlessHead = answer.shape != Shape::Endless;
        if (!endlessHead)
            socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, int(kBlockBytes));
        QByteArray block;
        switch (answer.shape) {
        case Shape::EndlessStatusLine:
            socket->write("HTTP/1.1 200 ");
            block = QByteArray(kBlockBytes, 'K');
            break;
        case Shape::EndlessHeader:
            socket->write("HTTP/1.1 200 OK\r\nX-Endless: ");
            block = QByteArray(kBlockBytes, 'h');
            break;
        case Shape::EndlessHeaderLines:
            socket->write("HTTP/1.1 200 OK\r\n");
            for (int line = 0; block.size() < kBlockBytes; ++line)
                block += "X-Line-" + QByteArray::number(line) + ": more\r\n";
            break;
        default: {
            socket->write(head(answer));
            const QByteArray spaces(kBlockBytes, ' ');
            block = answer.chunked ? QByteArray::number(kBlockBytes, 16) + "\r\n" + spaces + "\r\n" : spaces;
            break;
        }
        }
        const qint64 waiting = endlessHead ? 16 * block.size() : block.size();
        const auto topUp = [socket, block, waiting] {
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < waiting)
                if (socket->write(block) < 0)
                    return;
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
        topUp();
        return;
    }
    case Shape::Trickle: {
        Answer sized = answer;
        sized.body = QByteArray(kBlockBytes, ' ');
        socket->write(head(sized));
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        timer->start(20);
        return;
    }
    }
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
