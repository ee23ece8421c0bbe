// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "device/drives/cd_drive.h"
#include "files/held_folder.h"
#include "files/settings_file.h"
#include "titles/online_service.h"
#include "verify/accuraterip.h"
#include "verify/ctdb.h"
#include "verify/heard_disc.h"
#include "verify/read_offset_search.h"

namespace rondalin {

class CdAudioDevice;

struct DiscChecksOptions {
    // The settings file shared with the titles (the switch, the drives' offsets); empty: not
    // remembered, off at every start.
    QString settingsFile;
    // The cache's folder; records are kept in its checks/ folder. Empty keeps nothing.
    QString cacheFolder;
    // Where AccurateRip's records are (ending in '/': http://www.accuraterip.com/accuraterip/,
    // or RONDALIN_ACCURATERIP_URL), and the CUETools database (http://db.cuetools.net/, or
    // RONDALIN_CTDB_URL). Plain http: neither database offers more.
    QUrl accurateRip;
    QUrl ctdb;
    FetchOptions fetch;
    // How often what was heard is looked at while a disc is in.
    std::chrono::milliseconds lookInterval{1000};

    static DiscChecksOptions fromEnvironment();
};

enum class Verdict {
    NotHeard,
    Checking,       // not every sector heard yet
    Waiting,        // heard, the databases not answered yet
    Accurate,       // agrees with other rips
    Differs,        // the databases know the track, with other sums
    NotInDatabase,  // neither knows it
    CannotVerify,   // see Unverifiable
};

enum class Unverifiable {
    None,
    Concealed,      // some samples concealed or played as silence
    Unstable,       // a sector read twice gave two different data
    OffsetUnknown,  // the drive's read offset is not known
    LookupFailed,   // neither database could be asked
};

enum class OffsetSource { Unknown, Image, Settings, DriveList, FoundOnDisc };

struct TrackCheck {
    int number = 0;
    int position = 0;
    Verdict verdict = Verdict::NotHeard;
    Unverifiable why = Unverifiable::None;
    int percentHeard = 0;
    AccurateRipMatch accurateRip;
    CtdbMatch ctdb;
    AccurateRipSums sums;
    std::optional<std::uint32_t> ctdbCrc;
    bool final() const
    {
        return verdict == Verdict::Accurate || verdict == Verdict::Differs || verdict == Verdict::NotInDatabase ||
               verdict == Verdict::CannotVerify;
    }
    friend bool operator==(const TrackCheck &, const TrackCheck &) = default;
};

// What the whole disc stands at, for the status bar's note.
struct DiscCheck {
    Verdict verdict = Verdict::NotHeard;
    Unverifiable why = Unverifiable::None;
    int percentHeard = 0;
    friend bool operator==(const DiscCheck &, const DiscCheck &) = default;
};
DiscCheck discCheckOf(const std::vector<TrackCheck> &tracks, int percentHeard);

// The table of contents as the checks see it.
DiscLayout discLayoutOf(const TableOfContents &toc);

// Every track checked against other rips as it is heard, while the user has turned it on:
// the sums of what the reader reads (HeardDisc, told by the device), AccurateRip's record and
// the CUETools database's reply fetched once a disc through the online module and kept in the
// cache, the drive's read offset from the settings, the databases' list or found on the disc.
// Off until turned on: while off it reads only its setting and sends nothing. Window's thread.
class DiscChecks : public QObject {
    Q_OBJECT

public:
    explicit DiscChecks(DiscChecksOptions options = DiscChecksOptions::fromEnvironment(), QObject *parent = nullptr);
    ~DiscChecks() override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);

    // To be called after every event that may have changed the disc in `device`, which must
    // outlive this.
    void follow(CdAudioDevice &device);

    const std::vector<TrackCheck> &tracks() const { return m_tracks; }
    const TrackCheck *trackCheck(int number) const;
    DiscCheck disc() const { return m_disc; }
    std::optional<int> readOffset() const { return m_offset; }
    // What has been heard of the disc, to be told other reads of it too (a save); null while
    // the checks are off or hold no disc.
    std::shared_ptr<HeardDisc> heard() const { return m_heard; }
    // The disc's ids and its AccurateRip record as fetched; none, or no blocks, while not known.
    std::optional<AccurateRipDiscId> accurateRipId() const { return m_id; }
    const std::vector<AccurateRipBlock> &accurateRipBlocks() const { return m_blocks; }
    OffsetSource offsetSource() const { return m_offsetSource; }
    // The offset the user knows for the drive in use, remembered for its model.
    void setReadOffset(int samples);
    // The figures as plain text, a track a line, to be copied.
    QString report() const;
    // Looks at what was heard now, as the timer does.
    void look();

signals:
    void changed();
    // The track's verdict arrived or changed to another final one.
    void verdictArrived(int number);

private:
    void startDisc();
    void stopDisc();
    void remember(std::string_view key, std::string_view value);
    std::optional<std::string> setting(std::string_view key);
    HeldFolder *cache();
    void chooseOffset();
    void useOffset(int offset, OffsetSource source);
    void fetchRecords();
    void fetchDriveList();
    void tookRecord(const Fetched &fetched);
    void tookCtdb(const Fetched &fetched);
    void tookDriveList(const QByteArray &bytes, bool fromCache);
    void findOffset();
    void foundOffset(std::uint64_t disc, std::optional<int> offset);
    Fetcher &fetcher();

    DiscChecksOptions m_options;
    bool m_enabled = false;
    CdAudioDevice *m_device = nullptr;
    std::optional<std::uint64_t> m_followedDisc;
    std::uint64_t m_discSerial = 0;  // a new one for every disc taken
    DiscLayout m_layout;
    std::vector<AudioTrackSpan> m_spans;
    std::optional<AccurateRipDiscId> m_id;
    std::shared_ptr<HeardDisc> m_heard;
    std::optional<int> m_offset;
    OffsetSource m_offsetSource = OffsetSource::Unknown;
    std::optional<DriveIdentity> m_identity;
    bool m_driveListAsked = false;
    bool m_driveListPending = false;
    std::optional<std::vector<KnownDriveOffset>> m_driveList;
    // The databases' answers for the disc: none while waiting, empty when it knows nothing.
    bool m_recordDone = false, m_ctdbDone = false;
    bool m_recordFailed = false, m_ctdbFailed = false;
    std::vector<AccurateRipBlock> m_blocks;
    std::vector<CtdbEntry> m_entries;
    bool m_searching = false;
    std::jthread m_search;
    std::vector<TrackCheck> m_tracks;
    DiscCheck m_disc;
    std::unique_ptr<Fetcher> m_fetcher;
    SettingsFile m_settings;
    std::optional<HeldFolder> m_cache;
    QTimer m_timer;
};

}  // namespace rondalin
