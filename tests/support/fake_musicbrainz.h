// SPDX-License-Identifier: GPL-3.0-or-later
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
    enum class Shape {
        Whole,     // the head and the body, then the connection's end
        Silent,    // reads the request and never answers
        Endless,   // a 200 head, then 64 KiB of body after 64 KiB for as long as they are taken
        Trickle,   // a 200 head saying 64 KiB, then one byte of it every 20 ms
        Close,     // ends the connection before a byte of the answer
        Reset,     // resets the connection before a byte of the answer
        Raw,       // the body alone, without a head (garbage, or an HTTP/0.9 answer), then the end
        EndlessStatusLine,   // "HTTP/1.1 200 " and a reason that never ends
        EndlessHeader,       // a 200 status line, then one header line that never ends
        EndlessHeaderLines,  // a 200 status line, then header line after header line, never the blank one
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        bool sendLength = true;  // false: no Content-Length, the end of the body is the connection's end
        Shape shape = Shape::Whole;
        bool chunked = false;  // Endless: in chunks of Transfer-Encoding: chunked, else up to the end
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
    // The answers for any other `path` (without its query), as for a disc id: a cover
    // archive's, say. A path without answers gets a 404.
    void answerPath(const QString &path, QList<Answer> answers);
    static Answer json(const QByteArray &body) { return {200, body, {}, true}; }
    static Answer status(int code, QList<std::pair<QByteArray, QByteArray>> headers = {})
    {
        return {code, {}, std::move(headers), true};
    }
    // Sends the request on to `location`.
    static Answer redirect(const QByteArray &location) { return {307, {}, {{"Location", location}}, true}; }
    static Answer unsized(const QByteArray &body) { return {200, body, {}, false}; }
    static Answer silence() { return shaped(Shape::Silent); }
    static Answer endless(bool chunked) { return {200, {}, {}, false, Shape::Endless, chunked}; }
    static Answer raw(const QByteArray &bytes) { return {200, bytes, {}, false, Shape::Raw}; }
    static Answer shaped(Shape shape) { return {200, {}, {}, true, shape}; }

    // Every request received, in order, each with the time it came.
    const QList<Request> &requests() const { return m_requests; }
    // The bytes of answers the connections took from the server, heads and bodies.
    qint64 bytesTaken() const { return m_bytesTaken; }
    // Connections the client has not closed yet.
    int openConnections() const { return m_open; }

private:
    void serve(QTcpSocket *socket);
    Answer answerFor(const QByteArray &path);
    void send(QTcpSocket *socket, const Answer &answer);
    static QByteArray head(const Answer &answer);

    QTcpServer m_server;
    quint16 m_port = 0;
    QElapsedTimer m_clock;
    std::map<QString, std::deque<Answer>> m_answers;
    std::map<QString, std::deque<Answer>> m_pathAnswers;
    QList<Request> m_requests;
    qint64 m_bytesTaken = 0;
    int m_open = 0;
};

// The text of a file kept among the titles tests' fixtures.
QByteArray titlesFixture(const QString &name);

}  // namespace rondalin::testing
