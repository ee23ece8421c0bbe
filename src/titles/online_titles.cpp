// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/online_titles.h"


#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "device/cd_audio_device.h"
#include "titles/disc_id.h"
#include "titles/title_cache.h"

namespace rondalin {

namespace {

constexpr std::string_view kSection = "titles";
constexpr std::string_view kEnabledKey = "lookUpOnline";

QString defaultSettingsFile()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return {};
    return base + QStringLiteral("/rondalin/rondalin.conf");
}

// The texts the network half says, under its own names, when it is not there to say them.
QString clientText(const char *text)
{
    return QCoreApplication::translate("rondalin::MusicBrainzClient", text);
}

// Stands in for the network half when it cannot be loaded: every lookup fails, from the event
// loop as a real one would, as one that could not reach the service.
class NoLookup : public TitleLookup {
public:
    NoLookup(QObject *context, OnlineService::Answered answered) : m_context(context), m_answered(std::move(answered)) {}
    void lookUp(const QString &discId) override
    {
        const std::uint64_t asked = ++m_asked;
        QMetaObject::invokeMethod(m_context, [this, asked, discId] {
            if (asked != m_asked)
                return;
            m_answered(LookupAnswer{discId, LookupResult::Failed, {}, clientText("MusicBrainz could not be reached"),
                                    LookupFailure::Unreachable});
        }, Qt::QueuedConnection);
    }
    void cancel() override { ++m_asked; }

private:
    QObject *m_context;
    OnlineService::Answered m_answered;
    std::uint64_t m_asked = 0;
};

LookupStatus failedStatus(LookupFailure failure)
{
    switch (failure) {
    case LookupFailure::Offline:
        return LookupStatus::Offline;
    case LookupFailure::Refused:
        return LookupStatus::Refused;
    case LookupFailure::TimedOut:
        return LookupStatus::TimedOut;
    case LookupFailure::CertificateNotTrusted:
        return LookupStatus::CertificateNotTrusted;
    case LookupFailure::Busy:
        return LookupStatus::Busy;
    case LookupFailure::Unreachable:
    case LookupFailure::None:
        return LookupStatus::Unreachable;
    case LookupFailure::BadAnswer:
        break;
    }
    return LookupStatus::BadAnswer;
}

}  // namespace

OnlineTitlesOptions OnlineTitlesOptions::fromEnvironment()
{
    return {defaultSettingsFile(), TitleCache::defaultFolder(), MusicBrainzOptions::fromEnvironment(),
            CoverArtOptions::fromEnvironment()};
}

OnlineTitles::OnlineTitles(OnlineTitlesOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_settings(QFile::encodeName(m_options.settingsFile).toStdString())
{
    m_askAgain.setSingleShot(true);
    m_askAgain.setInterval(m_options.askAgainAfter);
    connect(&m_askAgain, &QTimer::timeout, this, &OnlineTitles::askAgainQuietly);
    // Only the word the program writes turns it on.
    m_enabled = m_settings.value(kSection, kEnabledKey) == "true";
}

bool OnlineTitles::remember(bool on)
{
    if (m_settings.keepsNothing())
        return true;  // nowhere to remember it, by the caller's choice: off at every start
    if (m_settings.setValue(kSection, kEnabledKey, on ? "true" : "false"))
        return true;
    // What the next start reads is what counts: off unless the file says on.
    return (m_settings.value(kSection, kEnabledKey) == "true") == on;
}

// Defined here because the header only forward-declares TitleCache, and the unique_ptr needs the
// complete type to delete it.
OnlineTitles::~OnlineTitles() = default;

void OnlineTitles::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    const std::optional<bool> unsaved = remember(on) ? std::nullopt : std::optional(on);
    if (unsaved != m_unsavedChoice) {
        m_unsavedChoice = unsaved;
        emit unsavedChoiceChanged();
    }
    if (!on && m_client)
        m_client->cancel();
    resolve();
}

void OnlineTitles::follow(const CdAudioDevice &device)
{
    // m_followedDisc starts without a value, so the first call passes even when the device's count
    // is 0.
    if (m_followedDisc == device.discChanges())
        return;
    m_followedDisc = device.discChanges();
    const DiscText *own = device.text();
    takeDisc(deviceToc(device), own && !own->isEmpty());
}

void OnlineTitles::takeDisc(std::optional<TableOfContents> toc, bool hasDiscText)
{
    m_toc = std::move(toc);
    m_hasDiscText = hasDiscText;
    if (m_client)
        m_client->cancel();
    resolve();
}

// What is shown for the disc in the drive as things stand: nothing while off, for a disc
// with titles of its own or for none; else the cache's titles, or a lookup.
void OnlineTitles::resolve()
{
    m_askAgain.stop();
    if (!m_enabled || m_hasDiscText || !m_toc) {
        m_discId.clear();
        setStatus(LookupStatus::Idle);
        show(std::nullopt, {});
        return;
    }
    m_discId = musicBrainzDiscId(*m_toc).value_or(QString());
    if (m_discId.isEmpty()) {
        setStatus(LookupStatus::Idle);
        show(std::nullopt, {});
        return;
    }
    if (const std::optional<CachedTitles> cached = cache().find(m_discId, QDateTime::currentDateTimeUtc())) {
        setStatus(cached->text ? LookupStatus::FoundInCache : LookupStatus::NotFound);
        show(cached->text, cached->text ? QString() : clientText("MusicBrainz does not know this disc"));
        return;
    }
    show(std::nullopt, {});
    lookUp();
}

void OnlineTitles::lookUp()
{
    m_askAgain.stop();
    setStatus(LookupStatus::LookingUp);
    client().lookUp(m_discId);
}

// The service could not be reached: whether it can now, with the note standing until it
// answers, so that nothing new is told unless titles come.
void OnlineTitles::askAgainQuietly()
{
    if (m_enabled && !m_discId.isEmpty())
        client().lookUp(m_discId);
}

bool OnlineTitles::follows(const CdAudioDevice &device) const
{
    return m_followedDisc == device.discChanges();
}

bool OnlineTitles::canLookAgain() const
{
    return m_enabled && !m_discId.isEmpty();
}

void OnlineTitles::lookAgain()
{
    if (!canLookAgain())
        return;
    cache().forget(m_discId);
    // The cover came with the titles forgotten and may be as wrong as they were.
    if (m_cover && m_text && !m_text->releaseId.isEmpty()) {
        m_showing = true;  // told once, with the titles going
        m_cover->forget(m_text->releaseId);
        m_showing = false;
    }
    show(std::nullopt, {});
    lookUp();
}

void OnlineTitles::answered(const LookupAnswer &answer)
{
    if (!m_enabled || answer.discId != m_discId)
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    switch (answer.result) {
    case LookupResult::Found:
        setStatus(LookupStatus::Found);
        cache().store(m_discId, CachedTitles{answer.text}, now);
        show(answer.text, {});
        break;
    case LookupResult::NotFound:
        setStatus(LookupStatus::NotFound);
        cache().store(m_discId, CachedTitles{}, now);
        show(std::nullopt, answer.note);
        break;
    case LookupResult::Failed:
        // Not kept: the next time this disc is taken, it is asked for again, and meanwhile
        // in a while when the service could not be reached.
        setStatus(failedStatus(answer.failure));
        show(std::nullopt, answer.note);
        switch (m_status) {
        case LookupStatus::Offline:
        case LookupStatus::Refused:
        case LookupStatus::TimedOut:
        case LookupStatus::Unreachable:
            m_askAgain.start();
            break;
        default:
            break;
        }
        break;
    }
}

void OnlineTitles::show(std::optional<DiscText> text, QString note)
{
    const bool sameText = (!text && !m_text)
        || (text && m_text && text->title == m_text->title && text->performer == m_text->performer
            && text->releaseId == m_text->releaseId
            && std::equal(text->tracks.begin(), text->tracks.end(), m_text->tracks.begin(), m_text->tracks.end(),
                          [](const TrackText &a, const TrackText &b) {
                              return a.title == b.title && a.performer == b.performer;
                          }));
    if (sameText && note == m_note)
        return;
    m_text = std::move(text);
    m_note = std::move(note);
    // A cover dropped or found in the cache here is told with the titles, once.
    m_showing = true;
    showCover();
    m_showing = false;
    ++m_changes;
    emit changed();
}

// The cover of the titles shown, asked for only once titles with a release are shown, so that
// nothing is asked while the option is off.
void OnlineTitles::showCover()
{
    const QString releaseId = m_text ? m_text->releaseId : QString();
    if (!m_cover && releaseId.isEmpty())
        return;
    if (!m_cover) {
        OnlineService *service = onlineService();
        if (!service)
            return;
        const QString folder = m_options.cacheFolder.isEmpty() ? QString() : m_options.cacheFolder + QStringLiteral("/covers");
        m_cover = service->covers(m_options.covers, folder, [this] {
            if (m_showing)
                return;
            ++m_changes;
            emit changed();
        });
    }
    m_cover->show(releaseId);
}

void OnlineTitles::setStatus(LookupStatus status)
{
    m_status = status;
    if (m_statusQueued)
        return;
    m_statusQueued = true;
    QMetaObject::invokeMethod(this, &OnlineTitles::tellStatus, Qt::QueuedConnection);
}

void OnlineTitles::tellStatus()
{
    m_statusQueued = false;
    if (m_status == m_toldStatus)
        return;
    m_toldStatus = m_status;
    emit statusChanged(m_status);
}

TitleCache &OnlineTitles::cache()
{
    if (!m_cache)
        m_cache = std::make_unique<TitleCache>(m_options.cacheFolder);
    return *m_cache;
}

TitleLookup &OnlineTitles::client()
{
    if (!m_client) {
        auto answered = [this](const LookupAnswer &answer) { OnlineTitles::answered(answer); };
        OnlineService *service = onlineService();
        m_client = service ? service->titles(m_options.service, answered) : std::make_unique<NoLookup>(this, answered);
    }
    return *m_client;
}

const DiscText *shownDiscText(const CdAudioDevice &device, const OnlineTitles *online)
{
    const DiscText *own = device.text();
    if (own && !own->isEmpty())
        return own;
    // Titles of a disc the device has since let go of are never shown for the next one.
    if (!online || !online->follows(device))
        return nullptr;
    return online->text();
}

}  // namespace rondalin
