// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <QByteArrayView>
#include <QString>

#include "files/descriptors.h"
#include "files/held_folder.h"

namespace rondalin {

enum class CoverType { Jpeg, Png };

// What `bytes` are by their first bytes, whatever a server said they were: a JPEG or a PNG
// image, or neither.
std::optional<CoverType> coverTypeOf(QByteArrayView bytes);

// Front covers of releases, one file a release, named by the release's id with the image
// type's ending, in a folder of our own beside the titles (held open, 0700, as TitleCache's).
// The oldest go first when the folder grows past its bounds. A file read back is outside
// input: a regular file of ours under the cap, a JPEG or PNG by its bytes. Window's thread.
class CoverCache {
public:
    // The largest cover taken; the archive's 250-pixel covers are tens of kilobytes.
    static constexpr qint64 kMaxCoverBytes = 1024 * 1024;
    static constexpr int kMaxCovers = 200;
    static constexpr qint64 kMaxBytes = 32 * 1024 * 1024;

    // `folder` is an absolute path; an empty one, or a relative one, keeps nothing.
    explicit CoverCache(QString folder) : m_folder(std::move(folder)) {}

    // The cover of `releaseId` as an absolute file path, when one is kept.
    std::optional<QString> find(const QString &releaseId) const;
    // Keeps `bytes` as the cover of `releaseId` and gives its file, or none when they are no
    // JPEG or PNG, too large, or could not be written.
    std::optional<QString> store(const QString &releaseId, QByteArrayView bytes);
    // A copy of the cover kept for `releaseId` that nobody can change (sealedCopy), read
    // through the held folder as find() reads it; none when none is kept.
    UniqueFd heldCopy(const QString &releaseId) const;
    // Drops the cover kept for `releaseId`, of either type.
    void forget(const QString &releaseId);

    const QString &folder() const { return m_folder; }

private:
    HeldFolder *held(HeldFolder::Make make) const;
    // The name and bytes of the cover kept for `releaseId`.
    std::optional<std::pair<std::string, std::string>> kept(const QString &releaseId) const;
    void prune(HeldFolder &folder);

    QString m_folder;
    mutable std::optional<HeldFolder> m_held;
};

}  // namespace rondalin
