// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/online/capped_fetcher.h"

#include <algorithm>

#include <utility>

#include <QNetworkReply>
#include <QNetworkRequest>

namespace rondalin {

CappedFetcher::CappedFetcher(FetchOptions options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
    m_sendTimer.setSingleShot(true);
    m_sendTimer.setTimerType(Qt::PreciseTimer);  // the pause between requests is never cut short
    connect(&m_sendTimer, &QTimer::timeout, this, &CappedFetcher::sendNext);
}

CappedFetcher::~CappedFetcher()
{
    cancel();
}

void CappedFetcher::get(const QUrl &url, qint64 maxBytes, Done done)
{
    m_waiting.push_back({url, std::max<qint64>(maxBytes, 0), std::move(done)});
    if (!m_current && !m_sendTimer.isActive())
        m_sendTimer.start(0);
}

void CappedFetcher::cancel()
{
    ++m_generation;
    m_waiting.clear();
    m_sendTimer.stop();
    m_current.reset();
    if (m_get) {
        m_get->disconnect(this);
        std::exchange(m_get, nullptr)->deleteLater();
    }
}

void CappedFetcher::sendNext()
{
    if (m_current || m_waiting.empty())
        return;
    const qint64 spacing = m_options.spacing.count();
    if (m_sinceLast.isValid() && m_sinceLast.elapsed() < spacing) {
        m_sendTimer.start(static_cast<int>(spacing - m_sinceLast.elapsed()));
        return;
    }
    m_current = std::move(m_waiting.front());
    m_waiting.pop_front();
    QNetworkRequest request(m_current->url);
    request.setRawHeader("User-Agent", m_options.userAgent);
    GetBounds bounds;
    bounds.deadline = m_options.timeout;
    bounds.maxBodyBytes = m_current->maxBytes;
    m_sinceLast.start();
    m_get = new BoundedGet(std::move(request), std::move(bounds), this);
    // Every resend of Qt's counts as a request going out.
    connect(m_get, &BoundedGet::requestSent, this, [this] { m_sinceLast.start(); });
    connect(m_get, &BoundedGet::ended, this, [this](BoundedGet::End end) {
        const bool answered = end == BoundedGet::End::Answered && m_get->status() > 0
            && (m_get->error() == QNetworkReply::NoError || m_get->error() >= QNetworkReply::ContentAccessDenied);
        if (end == BoundedGet::End::TimedOut)
            finish(Fetched::Outcome::TimedOut);
        else if (end == BoundedGet::End::TooLarge)
            finish(Fetched::Outcome::TooLarge);
        else
            finish(answered ? Fetched::Outcome::Answered : Fetched::Outcome::Unreachable);
    });
}

void CappedFetcher::finish(Fetched::Outcome outcome)
{
    BoundedGet *get = std::exchange(m_get, nullptr);
    if (!get || !m_current)
        return;
    get->disconnect(this);
    get->deleteLater();
    Fetched fetched;
    fetched.outcome = outcome;
    if (outcome == Fetched::Outcome::Answered) {
        fetched.status = get->status();
        fetched.body = get->body();
    }
    Done done = std::move(m_current->done);
    m_current.reset();
    if (!m_waiting.empty())
        m_sendTimer.start(0);
    // Told from the event loop, after this reply's own signals are done.
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation, done = std::move(done), fetched = std::move(fetched)] {
            if (generation == m_generation)
                done(fetched);
        },
        Qt::QueuedConnection);
}

}  // namespace rondalin
