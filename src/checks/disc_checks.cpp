// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/disc_checks.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QUrlQuery>

#include "device/cd_audio_device.h"
#include "titles/disc_id.h"
#include "titles/online_options.h"
#include "titles/title_cache.h"

namespace rondalin {

namespace {

constexpr std::string_view kSection = "checks";
constexpr std::string_view kEnabledKey = "checkAgainstOtherRips";
constexpr mode_t kCacheClosedTo = 077;
// The largest record: 99 tracks, and more blocks than any disc has pressings.
constexpr qint64 kMaxRecordBytes = 64 * (13 + 9 * 99);
constexpr qint64 kMaxCtdbBytes = 512 * 1024;
constexpr qint64 kMaxDriveListBytes = 4 * 1024 * 1024;
constexpr char kDriveListName[] = "DriveOffsets.bin";

const QUrl kAccurateRip(QStringLiteral("http://www.accuraterip.com/accuraterip/"));
const QUrl kCtdb(QStringLiteral("http://db.cuetools.net/"));

// An address from the environment is taken only when it is a plain http or https folder.
QUrl baseFrom(const char *variable, const QUrl &otherwise)
{
    QUrl url(qEnvironmentVariable(variable));
    if (!url.isValid() || (url.scheme() != QLatin1StringView("http") && url.scheme() != QLatin1StringView("https")) ||
        url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return otherwise;
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

std::filesystem::path pathOf(const QString &file)
{
    return file.isEmpty() || !QDir::isAbsolutePath(file) ? std::filesystem::path()
                                                        : std::filesystem::path(QFile::encodeName(file).toStdString());
}

// A settings key for a drive's model: its letters and digits, the rest as '_'.
std::string offsetKey(const DriveIdentity &identity)
{
    std::string key = "readOffset_";
    for (const char c : identity.vendor + " " + identity.model)
        key += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return key;
}

std::span<const std::byte> bytesOf(const QByteArray &bytes)
{
    return std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

DiscLayout discLayoutOf(const TableOfContents &toc)
{
    DiscLayout layout;
    for (const TocEntry &entry : toc.tracks)
        layout.tracks.push_back({entry.number, entry.startLsn, entry.isAudio});
    layout.leadOutLsn = toc.leadOutLsn;
    // Where the drive tells sessions apart, the audio ends with the last audio track's session.
    for (auto entry = toc.tracks.rbegin(); entry != toc.tracks.rend(); ++entry) {
        if (!entry->isAudio)
            continue;
        const auto index = static_cast<std::size_t>(toc.tracks.rend() - entry - 1);
        if (!toc.sessions.empty())
            layout.audioEndLsn = trackEndLsn(toc, index);
        break;
    }
    return layout;
}

DiscChecksOptions DiscChecksOptions::fromEnvironment()
{
    DiscChecksOptions options;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty() && QDir::isAbsolutePath(config))
        options.settingsFile = config + QStringLiteral("/rondalin/rondalin.conf");
    options.cacheFolder = TitleCache::defaultFolder();
    options.accurateRip = baseFrom("RONDALIN_ACCURATERIP_URL", kAccurateRip);
    options.ctdb = baseFrom("RONDALIN_CTDB_URL", kCtdb);
    options.fetch.userAgent = MusicBrainzOptions::fromEnvironment().userAgent;
    return options;
}

DiscCheck discCheckOf(const std::vector<TrackCheck> &tracks, int percentHeard)
{
    DiscCheck disc{Verdict::NotHeard, Unverifiable::None, percentHeard};
    if (tracks.empty())
        return disc;
    const auto any = [&](Verdict v) {
        return std::any_of(tracks.begin(), tracks.end(), [v](const TrackCheck &t) { return t.verdict == v; });
    };
    const auto all = [&](Verdict v) {
        return std::all_of(tracks.begin(), tracks.end(), [v](const TrackCheck &t) { return t.verdict == v; });
    };
    if (all(Verdict::NotHeard))
        return disc;
    if (any(Verdict::CannotVerify)) {
        const auto first = std::find_if(tracks.begin(), tracks.end(),
                                        [](const TrackCheck &t) { return t.verdict == Verdict::CannotVerify; });
        return {Verdict::CannotVerify, first->why, percentHeard};
    }
    if (any(Verdict::Differs))
        return {Verdict::Differs, Unverifiable::None, percentHeard};
    if (any(Verdict::Checking) || any(Verdict::NotHeard))
        return {Verdict::Checking, Unverifiable::None, percentHeard};
    if (any(Verdict::Waiting))
        return {Verdict::Waiting, Unverifiable::None, percentHeard};
    if (all(Verdict::NotInDatabase))
        return {Verdict::NotInDatabase, Unverifiable::None, percentHeard};
    if (any(Verdict::NotInDatabase))
        return {Verdict::NotInDatabase, Unverifiable::None, percentHeard};
    return {Verdict::Accurate, Unverifiable::None, percentHeard};
}

DiscChecks::DiscChecks(DiscChecksOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_settings(pathOf(m_options.settingsFile))
{
    m_enabled = setting(kEnabledKey) == "true";
    m_timer.setInterval(m_options.lookInterval);
    connect(&m_timer, &QTimer::timeout, this, &DiscChecks::look);
}

DiscChecks::~DiscChecks()
{
    if (m_device)
        m_device->setSectorTap(nullptr);
}

std::optional<std::string> DiscChecks::setting(std::string_view key)
{
    return m_settings.value(kSection, key);
}

void DiscChecks::remember(std::string_view key, std::string_view value)
{
    m_settings.setValue(kSection, key, value);
}

HeldFolder *DiscChecks::cache()
{
    if (m_options.cacheFolder.isEmpty())
        return nullptr;
    if (m_cache && m_cache->isGone())
        m_cache.reset();
    if (!m_cache)
        m_cache = HeldFolder::open(pathOf(m_options.cacheFolder + QStringLiteral("/checks")), kCacheClosedTo,
                                   HeldFolder::Make::Yes);
    return m_cache ? &*m_cache : nullptr;
}

Fetcher &DiscChecks::fetcher()
{
    if (!m_fetcher) {
        OnlineService *service = onlineService();
        if (service)
            m_fetcher = service->fetcher(m_options.fetch);
        if (!m_fetcher) {
            // No network half to be had: every request fails at once, from the event loop.
            class Unreachable : public Fetcher {
            public:
                explicit Unreachable(QObject *context) : m_context(context) {}
                void get(const QUrl &, qint64, Done done) override
                {
                    QMetaObject::invokeMethod(m_context, [done = std::move(done)] { done(Fetched{}); }, Qt::QueuedConnection);
                }
                void cancel() override {}

            private:
                QObject *m_context;
            };
            m_fetcher = std::make_unique<Unreachable>(this);
        }
    }
    return *m_fetcher;
}

void DiscChecks::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    remember(kEnabledKey, on ? "true" : "false");
    if (on)
        startDisc();
    else
        stopDisc();
    emit changed();
}

void DiscChecks::follow(CdAudioDevice &device)
{
    if (m_device == &device && m_followedDisc == device.discChanges())
        return;
    m_device = &device;
    m_followedDisc = device.discChanges();
    stopDisc();
    if (m_enabled)
        startDisc();
    emit changed();
}

void DiscChecks::stopDisc()
{
    ++m_discSerial;
    m_timer.stop();
    if (m_fetcher)
        m_fetcher->cancel();
    if (m_driveListPending) {
        m_driveListPending = false;
        m_driveListAsked = false;  // dropped with the disc: asked again with the next
    }
    if (m_device)
        m_device->setSectorTap(nullptr);
    m_heard.reset();
    m_spans.clear();
    m_id.reset();
    m_blocks.clear();
    m_entries.clear();
    m_recordDone = m_ctdbDone = m_recordFailed = m_ctdbFailed = false;
    m_tracks.clear();
    m_disc = {};
}

void DiscChecks::startDisc()
{
    if (!m_device)
        return;
    const std::optional<TableOfContents> toc = deviceToc(*m_device);
    if (!toc)
        return;
    m_layout = discLayoutOf(*toc);
    m_spans = audioTrackSpans(m_layout);
    m_id = accurateRipDiscId(m_layout);
    if (m_spans.empty() || !m_id)
        return;
    m_heard = std::make_shared<HeardDisc>(m_layout);
    m_device->setSectorTap(m_heard);
    chooseOffset();
    fetchRecords();
    m_timer.start();
    look();
}

void DiscChecks::useOffset(int offset, OffsetSource source)
{
    const bool moved = m_offset != offset;
    m_offset = offset;
    m_offsetSource = source;
    // Kept for the drive's model, however it was learnt.
    if (m_identity && (source == OffsetSource::DriveList || source == OffsetSource::FoundOnDisc))
        remember(offsetKey(*m_identity), std::to_string(offset));
    if (!m_device)
        return;
    m_device->setReadOffset(offset);
    if (!moved || !m_heard)
        return;
    // What was heard with another offset is not the disc's: heard afresh from here, and a
    // play under way read again from where it is with the offset corrected.
    m_heard = std::make_shared<HeardDisc>(m_layout);
    m_device->setSectorTap(m_heard);
    if (m_device->mode() == kModePlaying)
        m_device->play(m_device->positionLsn());
}

void DiscChecks::chooseOffset()
{
    m_identity = m_device->driveIdentity();
    if (!m_identity) {
        useOffset(0, OffsetSource::Image);  // an image reads every sample where it is
        return;
    }
    if (const auto kept = setting(offsetKey(*m_identity))) {
        bool ok = false;
        const int offset = QString::fromStdString(*kept).toInt(&ok);
        if (ok && std::abs(offset) <= kLargestOffsetSearched) {
            useOffset(offset, OffsetSource::Settings);
            return;
        }
    }
    if (m_driveList) {
        if (const auto known = knownOffsetOf(*m_driveList, m_identity->vendor, m_identity->model)) {
            useOffset(*known, OffsetSource::DriveList);
            return;
        }
    }
    m_offset.reset();
    m_offsetSource = OffsetSource::Unknown;
    m_device->setReadOffset(0);
    fetchDriveList();
}

void DiscChecks::setReadOffset(int samples)
{
    samples = std::clamp(samples, -kLargestOffsetSearched, kLargestOffsetSearched);
    if (m_identity)
        remember(offsetKey(*m_identity), std::to_string(samples));
    if (m_device && m_identity)
        useOffset(samples, OffsetSource::Settings);
    look();
}

void DiscChecks::fetchDriveList()
{
    if (m_driveList || m_driveListAsked)
        return;
    m_driveListAsked = true;
    if (HeldFolder *folder = cache()) {
        if (const auto kept = folder->read(kDriveListName, kMaxDriveListBytes)) {
            tookDriveList(QByteArray::fromStdString(*kept), true);
            return;
        }
    }
    const std::uint64_t serial = m_discSerial;
    m_driveListPending = true;
    fetcher().get(m_options.accurateRip.resolved(QUrl(QString::fromLatin1(kDriveListName))), kMaxDriveListBytes,
                  [this, serial](const Fetched &fetched) {
                      m_driveListPending = false;
                      if (fetched.outcome == Fetched::Outcome::Answered && fetched.status == 200)
                          tookDriveList(fetched.body, false);
                      if (serial == m_discSerial && !m_offset)
                          findOffset();
                  });
}

void DiscChecks::tookDriveList(const QByteArray &bytes, bool fromCache)
{
    m_driveList = parseDriveOffsets(bytesOf(bytes));
    if (!m_driveList)
        return;
    if (!fromCache) {
        if (HeldFolder *folder = cache())
            folder->replace(kDriveListName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    if (!m_offset && m_identity) {
        if (const auto known = knownOffsetOf(*m_driveList, m_identity->vendor, m_identity->model))
            useOffset(*known, OffsetSource::DriveList);
    }
}

void DiscChecks::fetchRecords()
{
    const std::string path = accurateRipRecordPath(*m_id);
    const std::string name = path.substr(path.rfind('/') + 1);
    const QString tocId = ctdbTocId(m_layout);
    const std::string ctdbName = "ctdb-" + tocId.toStdString() + ".xml";
    HeldFolder *folder = cache();
    const std::uint64_t serial = m_discSerial;
    if (const auto kept = folder ? folder->read(name, kMaxRecordBytes) : std::nullopt) {
        tookRecord({Fetched::Outcome::Answered, 200, QByteArray::fromStdString(*kept)});
    } else {
        fetcher().get(m_options.accurateRip.resolved(QUrl(QString::fromStdString(path))), kMaxRecordBytes,
                      [this, serial, name](const Fetched &fetched) {
                          if (serial != m_discSerial)
                              return;
                          tookRecord(fetched);
                          if (!m_blocks.empty()) {
                              if (HeldFolder *f = cache())
                                  f->replace(name, std::string_view(fetched.body.constData(),
                                                                    static_cast<std::size_t>(fetched.body.size())));
                          }
                      });
    }
    if (const auto kept = folder && !tocId.isEmpty() ? folder->read(ctdbName, kMaxCtdbBytes) : std::nullopt) {
        tookCtdb({Fetched::Outcome::Answered, 200, QByteArray::fromStdString(*kept)});
        return;
    }
    QUrl lookup = m_options.ctdb.resolved(QUrl(QStringLiteral("lookup2.php")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("version"), QStringLiteral("3"));
    query.addQueryItem(QStringLiteral("ctdb"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("fuzzy"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("metadata"), QStringLiteral("none"));
    query.addQueryItem(QStringLiteral("toc"), ctdbTocParameter(m_layout));
    lookup.setQuery(query);
    fetcher().get(lookup, kMaxCtdbBytes, [this, serial, ctdbName](const Fetched &fetched) {
        if (serial != m_discSerial)
            return;
        tookCtdb(fetched);
        if (!m_entries.empty()) {
            if (HeldFolder *f = cache())
                f->replace(ctdbName, std::string_view(fetched.body.constData(), static_cast<std::size_t>(fetched.body.size())));
        }
    });
}

void DiscChecks::tookRecord(const Fetched &fetched)
{
    m_recordDone = true;
    m_blocks.clear();
    if (fetched.outcome == Fetched::Outcome::Answered && fetched.status == 404) {
        look();
        return;
    }
    const auto blocks = fetched.outcome == Fetched::Outcome::Answered && fetched.status == 200
                            ? parseAccurateRipRecord(bytesOf(fetched.body))
                            : std::nullopt;
    // Only blocks filed under this disc's ids count: anything else is no record of it.
    if (blocks) {
        for (const AccurateRipBlock &block : *blocks) {
            if (block.id == *m_id)
                m_blocks.push_back(block);
        }
    }
    m_recordFailed = m_blocks.empty();
    if (!m_offset && !m_blocks.empty())
        findOffset();
    look();
}

void DiscChecks::tookCtdb(const Fetched &fetched)
{
    m_ctdbDone = true;
    m_entries.clear();
    if (fetched.outcome == Fetched::Outcome::Answered && fetched.status == 404) {
        look();
        return;
    }
    const auto entries = fetched.outcome == Fetched::Outcome::Answered && fetched.status == 200
                             ? parseCtdbReply(fetched.body)
                             : std::nullopt;
    m_ctdbFailed = !entries;
    if (entries)
        m_entries = *entries;
    look();
}

void DiscChecks::findOffset()
{
    // The databases' list comes first: the search waits for its answer.
    if (m_searching || m_driveListPending || m_blocks.empty() || !m_device || !m_device->drive() || !m_identity)
        return;
    m_searching = true;
    // The drive is read beside the play, on a thread of its own: a few dozen sectors.
    std::shared_ptr<CdDrive> drive = m_device->drive();
    const std::uint64_t serial = m_discSerial;
    QPointer<DiscChecks> self(this);
    m_search = std::jthread([self, drive, spans = m_spans, blocks = m_blocks, id = *m_id, serial] {
        const RawSectorReader read = [&drive](std::int32_t lsn, int count) -> std::optional<std::vector<std::uint32_t>> {
            std::vector<std::byte> bytes(static_cast<std::size_t>(count) * kBytesPerSector);
            if (!drive->readAudio(lsn, count, bytes))
                return std::nullopt;
            std::vector<std::uint32_t> samples(bytes.size() / 4);
            std::memcpy(samples.data(), bytes.data(), bytes.size());
            return samples;
        };
        const std::optional<int> offset = findReadOffset(spans, blocks, id, read);
        QMetaObject::invokeMethod(
            self.data(),
            [self, serial, offset] {
                if (self)
                    self->foundOffset(serial, offset);
            },
            Qt::QueuedConnection);
    });
}

void DiscChecks::foundOffset(std::uint64_t disc, std::optional<int> offset)
{
    m_searching = false;
    if (disc != m_discSerial) {
        if (!m_offset)
            findOffset();  // for the disc in the drive now
        return;
    }
    if (!offset || m_offset)
        return;
    useOffset(*offset, OffsetSource::FoundOnDisc);
    look();
}

const TrackCheck *DiscChecks::trackCheck(int number) const
{
    const auto found = std::find_if(m_tracks.begin(), m_tracks.end(), [number](const TrackCheck &t) { return t.number == number; });
    return found == m_tracks.end() ? nullptr : &*found;
}

void DiscChecks::look()
{
    if (!m_heard || !m_id)
        return;
    const HeardDiscState state = m_heard->state();
    std::vector<TrackCheck> tracks;
    const bool answered = m_recordDone && m_ctdbDone;
    for (const HeardTrack &heard : state.tracks) {
        TrackCheck check;
        check.number = heard.span.number;
        check.position = heard.span.position;
        const std::int32_t sectors = std::max(heard.span.sectors(), 1);
        check.percentHeard = static_cast<int>(std::int64_t{heard.heardSectors} * 100 / sectors);
        check.sums = heard.sums;
        check.ctdbCrc = heard.ctdbCrc;
        if (heard.heardSectors == 0) {
            check.verdict = Verdict::NotHeard;
        } else if (!heard.complete()) {
            check.verdict = Verdict::Checking;
        } else if (heard.concealed || heard.unstable) {
            check.verdict = Verdict::CannotVerify;
            check.why = heard.concealed ? Unverifiable::Concealed : Unverifiable::Unstable;
        } else if (!answered) {
            check.verdict = Verdict::Waiting;
        } else {
            check.accurateRip = matchAccurateRip(m_blocks, *m_id, heard.span.position, heard.sums);
            if (heard.ctdbCrc)
                check.ctdb = matchCtdbTrack(m_entries, heard.span.position, static_cast<int>(state.tracks.size()), *heard.ctdbCrc);
            if (check.accurateRip.matches() || check.ctdb.confidence > 0) {
                check.verdict = Verdict::Accurate;
            } else if (!m_offset) {
                check.verdict = m_searching ? Verdict::Waiting : Verdict::CannotVerify;
                check.why = Unverifiable::OffsetUnknown;
            } else if (check.accurateRip.hasData || check.ctdb.total > 0) {
                check.verdict = Verdict::Differs;
            } else if (m_recordFailed || m_ctdbFailed) {
                // One database could not be asked or did not answer with a record: "not in
                // the databases" would say more than is known.
                check.verdict = Verdict::CannotVerify;
                check.why = Unverifiable::LookupFailed;
            } else {
                check.verdict = Verdict::NotInDatabase;
            }
        }
        tracks.push_back(check);
    }
    const int percent = static_cast<int>(std::int64_t{state.heardSectors} * 100 / std::max(state.audioSectors, 1));
    const DiscCheck disc = discCheckOf(tracks, percent);
    if (tracks == m_tracks && disc == m_disc)
        return;
    std::vector<int> arrived;
    for (const TrackCheck &check : tracks) {
        const TrackCheck *before = trackCheck(check.number);
        if (check.final() && (!before || before->verdict != check.verdict || before->why != check.why))
            arrived.push_back(check.number);
    }
    m_tracks = std::move(tracks);
    m_disc = disc;
    emit changed();
    for (const int number : arrived)
        emit verdictArrived(number);
}

QString DiscChecks::report() const
{
    QString text;
    const auto hex = [](std::uint32_t v) { return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')); };
    if (m_id)
        text += QStringLiteral("AccurateRip %1\nCTDB %2\n")
                    .arg(QString::fromStdString(accurateRipRecordPath(*m_id)), ctdbTocId(m_layout));
    text += QStringLiteral("Read offset %1\n").arg(m_offset ? QString::number(*m_offset) : QStringLiteral("unknown"));
    for (const TrackCheck &t : m_tracks) {
        text += QStringLiteral("%1\tAR v1 %2 v2 %3 (%4+%5/%6)\tCTDB %7 (%8/%9)\theard %10%\n")
                    .arg(t.number, 2, 10, QLatin1Char('0'))
                    .arg(hex(t.sums.v1), hex(t.sums.v2))
                    .arg(t.accurateRip.v1Confidence)
                    .arg(t.accurateRip.v2Confidence)
                    .arg(t.accurateRip.total)
                    .arg(t.ctdbCrc ? hex(*t.ctdbCrc) : QStringLiteral("--------"))
                    .arg(t.ctdb.confidence)
                    .arg(t.ctdb.total)
                    .arg(t.percentHeard);
    }
    return text;
}

}  // namespace rondalin
