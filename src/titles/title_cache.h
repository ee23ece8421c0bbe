// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <sys/types.h>

#include <QDateTime>
#include <QString>

#include "disc/disc_text.h"
#include "files/held_folder.h"

namespace rondalin {

// What the cache holds for one disc: its titles, or that none were found.
struct CachedTitles {
    std::optional<DiscText> text;  // none: looked up and not found
};

// How much the cache keeps; a thousand discs of titles take a few megabytes.
struct TitleCacheBounds {
    int entries = 1000;
    qint64 bytes = 8 * 1024 * 1024;
};

// Titles looked up online, one small file a disc, named by its disc id, in a folder of our
// own, held open once found (created 0700; refused when it is a link or another user's, closed
// again before anything is written when it is open to others). Titles
// found are kept until the cache grows past its bounds, when the oldest files go first; "not
// found" is kept for a day, so that a disc added to MusicBrainz meanwhile is found the next
// day. The files are outside input when read back: size-limited, every field type-checked
// and tidied again. Window's thread only.
class TitleCache {
public:
    static constexpr qint64 kMaxEntryBytes = 256 * 1024;
    static constexpr std::chrono::hours kNotFoundKept{24};

    // `folder` is an absolute path; an empty one, or a relative one, keeps nothing.
    explicit TitleCache(QString folder, TitleCacheBounds bounds = {}) : m_folder(std::move(folder)), m_bounds(bounds) {}

    // The folder under the XDG cache folder ($XDG_CACHE_HOME, else ~/.cache); empty when
    // that is not an absolute path.
    static QString defaultFolder();

    std::optional<CachedTitles> find(const QString &discId, const QDateTime &now) const;
    // False when nothing could be written (no folder of our own, a full disk).
    bool store(const QString &discId, const CachedTitles &titles, const QDateTime &now);
    void forget(const QString &discId);

    const QString &folder() const { return m_folder; }

private:
    // The folder, opened when first needed and held from then on; null when there is none of
    // ours (with `make`, none could be made).
    HeldFolder *held(HeldFolder::Make make) const;
    void prune(HeldFolder &folder);

    QString m_folder;
    TitleCacheBounds m_bounds;
    mutable std::optional<HeldFolder> m_held;
};

}  // namespace rondalin
