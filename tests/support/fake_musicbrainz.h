#pragma once

#include <deque>
#include <map>

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace rondalin::testing {

// A web server on 127.0.0.1 that answers disc id lookups as MusicBrainz's web service does,
// from answers a test gives it. Runs on the test's event loop.
class FakeMusicBrainz : public QObject {
    Q_OBJECT

public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        bool sendLength = true;  // false: no Content-Length, the end of the body is the connection's end
        bool silent = false;     // reads the request and never answers
    };
    struct Request {
        QByteArray path;  // with the query
        QByteArray userAgent;
        qint64 atMs = 0;  // since the server started
    };

    FakeMusicBrainz();
    ~FakeMusicBrainz() override;

    bool listen();
    void close();
    // http://127.0.0.1:<port>/ws/2/
    QString baseUrl() const;
    quint16 port() const { return m_port; }

    // The answers for `discId`, one a request, the last repeated; a disc without answers gets
    // MusicBrainz's 404.
    void answer(const QString &discId, QList<Answer> answers);
    static Answer json(const QByteArray &body) { return {200, body, {}, true, false}; }
    static Answer status(int code, QList<std::pair<QByteArray, QByteArray>> headers = {})
    {
        return {code, {}, std::move(headers), true, false};
    }
    static Answer unsized(const QByteArray &body) { return {200, body, {}, false, false}; }
    static Answer silence() { return {200, {}, {}, true, true}; }

    const QList<Request> &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket);
    QByteArray respond(const QByteArray &path, bool *silent);

    QTcpServer m_server;
    quint16 m_port = 0;
    QElapsedTimer m_clock;
    std::map<QString, std::deque<Answer>> m_answers;
    QList<Request> m_requests;
};

// The text of a file kept among the titles tests' fixtures.
QByteArray titlesFixture(const QString &name);

}  // namespace rondalin::testing
