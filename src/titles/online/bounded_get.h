// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <set>

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

namespace rondalin {

// What one GET of the online module may cost at most.
struct GetBounds {
    // The request's whole life, from going out to its last byte, redirects and all.
    std::chrono::milliseconds deadline{15000};
    // From each request going out to the end of its answer's head. Qt 6.4 holds a head that
    // has not ended in memory whole and tells nothing of it until it has, so a head that never
    // ends is bounded by time alone: about as many megabytes as seconds, at the pace Qt reads.
    std::chrono::milliseconds headDeadline{3000};
    // The answer's body, as it arrives; one byte more and the request is given up.
    qint64 maxBodyBytes = 1024 * 1024;
    // Redirects followed, each a request of its own once mayFollow allows it; none without it.
    int maxRedirects = 0;
    std::function<bool(const QUrl &to)> mayFollow;
};

// One GET on the window's thread, bounded for its whole life: it ends at its deadline, at the
// cap, at a redirect not allowed or when given up, and its connection ends with it. Each hop
// has a network manager of its own that goes with it: a reply aborted while its head arrives
// is left running by Qt 6.4 on a connection it keeps, and only the end of the manager's
// network thread lets that connection go. So no hop ever meets a connection of another.
//
// Made by a client of the module for each request and read once it has ended; deleting it
// gives the request up (with deleteLater from inside its own signal).
class BoundedGet : public QObject {
    Q_OBJECT

public:
    enum class End {
        Answered,  // the answer came whole: status(), body() and error() tell what it was
        TimedOut,  // at a deadline
        TooLarge,  // past maxBodyBytes, said or found
        Refused,   // sent on where it may not go, or further than maxRedirects
        GivenUp,   // giveUp()
    };

    BoundedGet(QNetworkRequest request, GetBounds bounds, QObject *parent = nullptr);
    ~BoundedGet() override;

    // Ends the request now, as GivenUp.
    void giveUp();

    bool isRunning() const { return m_running; }
    // Of the last hop, once ended: its HTTP status (0 when none came), Qt's error, a header.
    int status() const { return m_status; }
    QNetworkReply::NetworkError error() const { return m_error; }
    QByteArray rawHeader(const QByteArray &name) const;
    const QByteArray &body() const { return m_body; }
    // Hops followed.
    int redirects() const { return m_redirects; }
    // Whether a certificate was refused (Qt's sslErrors) on any hop.
    bool certificateRefused() const { return m_certificateRefused; }

signals:
    // Whenever a request of it goes out: Qt's own resends on a broken connection count too.
    void requestSent();
    void ended(rondalin::BoundedGet::End end);

private:
    void send(const QUrl &url);
    enum class Drop { Later, Now };
    void dropHop(Drop when = Drop::Later);
    bool take();
    void stop(End end);
    void hopFinished();
    void end(End end);

    QNetworkRequest m_request;
    GetBounds m_bounds;
    // The hop under way; its manager owns the reply. Both go (deleteLater) when the hop ends.
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QNetworkReply *m_reply = nullptr;
    int m_status = 0;
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    QList<QNetworkReply::RawHeaderPair> m_headers;
    QByteArray m_body;  // never more than maxBodyBytes + 1
    End m_end = End::Answered;
    bool m_stopping = false;  // an end of ours is under way: the reply's finish is ours
    bool m_running = false;
    bool m_certificateRefused = false;
    int m_redirects = 0;
    std::set<unsigned long> m_socketsBefore;  // the process's sockets as the hop began
    QTimer m_deadline;
    QTimer m_headDeadline;
};

}  // namespace rondalin
