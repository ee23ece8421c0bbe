// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "titles/lookup_answer.h"
#include "titles/online/bounded_get.h"
#include "titles/online_options.h"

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
    void finished(BoundedGet::End end);
    void answer(LookupResult result, QString note, DiscText text = {}, LookupFailure failure = LookupFailure::None);
    void fail(LookupFailure failure, QString note) { answer(LookupResult::Failed, std::move(note), {}, failure); }
    void countRequest(bool fromNow);
    std::chrono::milliseconds untilFree() const;

    MusicBrainzOptions m_options;
    BoundedGet *m_get = nullptr;  // the request under way
    QString m_discId;
    int m_busyRetriesLeft = 0;
    int m_requestsSent = 0;  // by Qt for the request under way, its resends among them
    QTimer m_sendTimer;
    QElapsedTimer m_clock;
    std::chrono::milliseconds m_freeAt{0};  // on m_clock: when the next request may go out
};

}  // namespace rondalin
