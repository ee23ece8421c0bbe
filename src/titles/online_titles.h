// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include <QObject>
#include <QTimer>
#include <QString>

#include "device/drives/cd_drive.h"
#include "disc/disc_text.h"
#include "files/settings_file.h"
#include "titles/lookup_status.h"
#include "titles/online_service.h"

namespace rondalin {

class CdAudioDevice;
class TitleCache;

struct OnlineTitlesOptions {
    // Where the choice is remembered, an absolute path: rondalin/rondalin.conf in the XDG
    // config folder. Empty: not remembered, off at every start.
    QString settingsFile;
    // The cache's folder (TitleCache::defaultFolder()); empty keeps nothing.
    QString cacheFolder;
    MusicBrainzOptions service;
    // Where front covers are asked for; none by default, so that only the player's own
    // options (fromEnvironment) ever reach the archive. They are kept in `cacheFolder`/covers.
    CoverArtOptions covers = {};
    // A lookup that could not reach the service is asked again, without a word, this long
    // after: once it is answered, the note that said so goes. Then again as long as it fails.
    std::chrono::milliseconds askAgainAfter = std::chrono::minutes(2);

    static OnlineTitlesOptions fromEnvironment();
};

// Titles for a disc without CD-TEXT, looked up on MusicBrainz by its disc id when the user
// has asked for it, and kept in the cache so that a disc is looked up once. Off until turned
// on: while off it reads only its setting, writes nothing and sends nothing. Window's thread.
class OnlineTitles : public QObject {
    Q_OBJECT

public:
    explicit OnlineTitles(OnlineTitlesOptions options = OnlineTitlesOptions::fromEnvironment(),
                          QObject *parent = nullptr);
    ~OnlineTitles() override;

    bool enabled() const { return m_enabled; }
    // Remembers the choice; turned on, looks up the disc in the drive, turned off, forgets
    // what was shown and drops a lookup under way. A choice that cannot be written (a full
    // disk, a folder that is not ours) holds for this run all the same: unsavedChoice() tells it.
    void setEnabled(bool on);
    // The choice this run holds that the settings file does not, so that the next start takes
    // the other; none while the file agrees.
    std::optional<bool> unsavedChoice() const { return m_unsavedChoice; }

    // To be called after every event that may have changed the disc in `device`: a disc
    // taken or cleared since the last call is looked up afresh.
    void follow(const CdAudioDevice &device);
    // True when the disc in `device` is the one last followed.
    bool follows(const CdAudioDevice &device) const;

    // True when the disc in the drive has a disc id that titles are or would be looked up for.
    bool canLookAgain() const;
    // Forgets the cached titles of the disc in the drive and looks it up again.
    void lookAgain();
    // How long after a lookup that could not reach the service it is asked again
    // (OnlineTitlesOptions::askAgainAfter).
    void setAskAgainAfter(std::chrono::milliseconds wait) { m_askAgain.setInterval(wait); }

    // The titles found for the disc in the drive; null while there are none.
    const DiscText *text() const { return m_text ? &*m_text : nullptr; }
    // A few words on why no titles came, for the status line's tooltip; empty otherwise.
    const QString &note() const { return m_note; }
    // The front cover of the release the titles shown came from, a file of the cache (an
    // absolute path); empty while there is none.
    QString coverFile() const { return m_cover && m_text ? m_cover->file() : QString(); }
    // Counts the changes of text(), note() and coverFile().
    std::uint64_t changes() const { return m_changes; }
    // What the lookup is doing for the disc in the drive; Idle whenever the option is off.
    LookupStatus status() const { return m_status; }
    const QString &discId() const { return m_discId; }

signals:
    void changed();
    // status() changed. Told once the event that changed it is done, so that a disc read
    // afresh (closed and opened again in one event) tells nothing when it stays.
    void statusChanged(rondalin::LookupStatus status);
    // unsavedChoice() changed.
    void unsavedChoiceChanged();

private:
    // Writes the choice to the settings file; false when the file says otherwise after it.
    bool remember(bool on);
    void takeDisc(std::optional<TableOfContents> toc, bool hasDiscText);
    void resolve();
    void lookUp();
    void askAgainQuietly();
    void answered(const LookupAnswer &answer);
    void show(std::optional<DiscText> text, QString note);
    void showCover();
    void setStatus(LookupStatus status);
    void tellStatus();
    TitleCache &cache();
    TitleLookup &client();

    OnlineTitlesOptions m_options;
    SettingsFile m_settings;
    bool m_enabled = false;
    std::optional<bool> m_unsavedChoice;
    std::optional<std::uint64_t> m_followedDisc;
    std::optional<TableOfContents> m_toc;
    bool m_hasDiscText = false;
    QString m_discId;
    std::optional<DiscText> m_text;
    QString m_note;
    std::uint64_t m_changes = 0;
    LookupStatus m_status = LookupStatus::Idle;
    LookupStatus m_toldStatus = LookupStatus::Idle;
    bool m_statusQueued = false;
    std::unique_ptr<TitleCache> m_cache;  // made when first needed, as is the client
    std::unique_ptr<TitleLookup> m_client;
    std::unique_ptr<CoverLookup> m_cover;  // made for the first titles with a release
    bool m_showing = false;             // within show()
    QTimer m_askAgain;
};

// What a player shows for the disc in `device`: its own CD-TEXT where it carries any, else the
// titles looked up for it (`online` may be null); null when there are neither.
const DiscText *shownDiscText(const CdAudioDevice &device, const OnlineTitles *online);

}  // namespace rondalin
