// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <memory>

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "titles/lookup_answer.h"
#include "titles/online_options.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace rondalin {

// Asks the MusicBrainz web service for the titles of one disc id at a time, on the window's
// thread without ever waiting there: the request goes out from the event loop and the answer
// comes back as a signal. A new lookup replaces one still waiting or under way. No socket is
// opened before the first lookup.
class MusicBrainzClient : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::minutes kMaxBusyPause{5};

    explicit MusicBrainzClient(MusicBrainzOptions options, QObject *parent = nullptr);
    ~MusicBrainzClient() override;

    // Looks up `discId` when it is shaped as a disc id (isDiscId); anything else is ignored.
    void lookUp(const QString &discId);
    // Drops the lookup waiting or under way; no answer comes for it.
    void cancel();

    // The address asked for `discId`.
    QUrl lookupUrl(const QString &discId) const;

signals:
    void answered(const rondalin::LookupAnswer &answer);

private:
    void send();
    bool take();
    void finished();
    void answer(LookupResult result, QString note, DiscText text = {}, LookupFailure failure = LookupFailure::None);
    void fail(LookupFailure failure, QString note) { answer(LookupResult::Failed, std::move(note), {}, failure); }
    void abortReply(QString why, LookupFailure failure);
    void countRequest(bool fromNow);
    std::chrono::milliseconds untilFree() const;

    MusicBrainzOptions m_options;
    QNetworkAccessManager *m_manager = nullptr;  // made at the first request
    QPointer<QNetworkReply> m_reply;
    QString m_discId;
    QString m_abortedBecause;
    LookupFailure m_abortFailure = LookupFailure::None;
    bool m_certificateRefused = false;  // the reply under way was refused for its certificate
    QByteArray m_body;  // what has arrived of the answer, never more than kMaxReplyBytes + 1
    int m_busyRetriesLeft = 0;
    int m_requestsSent = 0;  // by Qt for the reply under way, its resends among them
    QTimer m_sendTimer;
    QTimer m_timeoutTimer;
    QElapsedTimer m_clock;
    std::chrono::milliseconds m_freeAt{0};  // on m_clock: when the next request may go out
};

}  // namespace rondalin
