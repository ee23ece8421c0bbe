// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>

#include <QObject>
#include <QString>
#include <QUrl>

#include "titles/cover_cache.h"
#include "titles/online/bounded_get.h"
#include "titles/online_options.h"

namespace rondalin {

// The address of the 250-pixel front cover of `releaseId` under `base`.
QUrl coverUrl(const QUrl &base, const QString &releaseId);

// Whether a reply from `base` may be sent on to `to`: by the same scheme (so never from https
// to anything else), to `base`'s own host, or, from the Cover Art Archive, to archive.org's
// hosts, where it keeps its images.
bool coverRedirectAllowed(const QUrl &base, const QUrl &to);

// The largest picture a cover may declare, either way: the archive's 250-pixel covers are far
// inside it, and a picture decoded in full to be checked costs 16 MB at most.
constexpr int kMaxCoverSide = 2048;

// Whether `bytes` are a cover to keep: a JPEG or PNG whose header declares a size within
// kMaxCoverSide each way and that decodes whole. A size declared far past it (a few bytes
// declaring 50000 x 50000) is refused before anything is decoded.
bool isSaneCover(const QByteArray &bytes);

// The front cover of the release the shown titles came from, from the cache or else asked of
// the Cover Art Archive once a run for each release, on the window's thread without waiting:
// the answer is read as outside input (a BoundedGet: ended at its deadline and capped as it
// arrives, each redirect a request of its own, sent on only as coverRedirectAllowed says; then
// judged by CoverCache) and kept in the cache before it is shown. No socket is opened before
// the first request.
class CoverArt : public QObject {
    Q_OBJECT

public:
    // `folder` holds the covers (CoverCache); empty keeps and asks for nothing.
    CoverArt(CoverArtOptions options, QString folder, QObject *parent = nullptr);
    ~CoverArt() override;

    // The cover of `releaseId` is wanted now, or none for an empty one; a request for another
    // release under way is dropped.
    void show(const QString &releaseId);
    // The cover of `releaseId` is no longer to be trusted (its titles are looked up again): it
    // is dropped from the cache, and the next show() of that release asks the archive afresh.
    void forget(const QString &releaseId);
    // The cover shown, as a path to a copy the player holds open and nobody can change
    // (/proc/<pid>/fd/<n>): a folder renamed or swapped for a link on the way to the cache
    // cannot turn it. Empty when there is none.
    const QString &file() const { return m_file; }
    // Whether a request is under way.
    bool asking() const { return m_get != nullptr; }

signals:
    // file() changed.
    void changed();

private:
    void request();
    void finished(BoundedGet::End end);
    void cancel();
    void showKept();
    void setFile(QString file);

    CoverArtOptions m_options;
    CoverCache m_cache;
    QString m_releaseId;
    QString m_file;
    UniqueFd m_held;  // what m_file names
    std::set<QString> m_asked;  // the releases asked for in this run
    BoundedGet *m_get = nullptr;  // the request under way
};

}  // namespace rondalin
