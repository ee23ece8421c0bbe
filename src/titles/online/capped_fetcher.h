// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "titles/online/bounded_get.h"
#include "titles/online_service.h"

namespace rondalin {

// The Fetcher over Qt Network: requests queued and sent one at a time, the next no sooner than
// `spacing` after the one before went out, each a BoundedGet: its bytes taken up to its cap
// (one more tells a larger one), a deadline for its whole life and for its head, its connection
// ended with it. No socket is opened before the first request.
class CappedFetcher : public QObject, public Fetcher {
    Q_OBJECT

public:
    explicit CappedFetcher(FetchOptions options, QObject *parent = nullptr);
    ~CappedFetcher() override;

    void get(const QUrl &url, qint64 maxBytes, Done done) override;
    void cancel() override;

private:
    struct Request {
        QUrl url;
        qint64 maxBytes = 0;
        Done done;
    };
    void sendNext();
    void finish(Fetched::Outcome outcome);

    FetchOptions m_options;
    std::deque<Request> m_waiting;
    std::optional<Request> m_current;
    BoundedGet *m_get = nullptr;  // the request under way
    QTimer m_sendTimer;
    std::uint64_t m_generation = 0;  // a new one at each cancel: what was queued before is not told
    QElapsedTimer m_sinceLast;  // since the last request went out
};

}  // namespace rondalin
