/*
 * Chooses the titles to show for the disc in the drive, from the cache or from a MusicBrainz
 * lookup. follow() notices a new disc by the device's change count and hands its table of contents
 * to takeDisc(), which cancels a running lookup and calls resolve(). That shows nothing, shows
 * what is cached, or starts a lookup whose result comes back through answered(). Each of these
 * paths ends in show(), which updates the text, note and change count together and emits changed()
 * only for a real difference.
 */
#include "titles/online_titles.h"

#include <QDateTime>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "device/cd_audio_device.h"
#include "titles/disc_id.h"
#include "titles/title_cache.h"

namespace rondalin {

namespace {

const QString kEnabledKey = QStringLiteral("titles/lookUpOnline");

QString defaultSettingsFile()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return {};
    return base + QStringLiteral("/rondalin/rondalin.conf");
}

bool readEnabled(const QString &file)
{
    if (file.isEmpty())
        return false;
    const QSettings settings(file, QSettings::IniFormat);
    const QVariant value = settings.value(kEnabledKey);
    // Only the words the program writes turn it on.
    return value.typeId() == QMetaType::QString && value.toString() == QLatin1StringView("true");
}

}  // namespace

OnlineTitlesOptions OnlineTitlesOptions::fromEnvironment()
{
    return {defaultSettingsFile(), TitleCache::defaultFolder(), MusicBrainzOptions::fromEnvironment()};
}

// m_options is declared before m_enabled, so the settings path has been moved into place by the
// time readEnabled() uses it.
OnlineTitles::OnlineTitles(OnlineTitlesOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_enabled(readEnabled(m_options.settingsFile))
{
}

// Defined here because the header only forward-declares TitleCache, and the unique_ptr needs the
// complete type to delete it.
OnlineTitles::~OnlineTitles() = default;

void OnlineTitles::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (!m_options.settingsFile.isEmpty()) {
        QSettings settings(m_options.settingsFile, QSettings::IniFormat);
        settings.setValue(kEnabledKey, on ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // Tests the pointer instead of calling client(), which would create a client just to cancel
    // it.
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
    // Clearing the id also makes canLookAgain() false.
    if (!m_enabled || m_hasDiscText || !m_toc) {
        m_discId.clear();
        show(std::nullopt, {});
        return;
    }
    m_discId = musicBrainzDiscId(*m_toc).value_or(QString());
    if (m_discId.isEmpty()) {
        show(std::nullopt, {});
        return;
    }
    // An entry without text is a remembered "not found": it gives the note and no lookup. Only a
    // missing or expired entry goes on to lookUp().
    if (const std::optional<CachedTitles> cached = cache().find(m_discId, QDateTime::currentDateTimeUtc())) {
        show(cached->text, cached->text ? QString() : QStringLiteral("MusicBrainz does not know this disc"));
        return;
    }
    // Takes the previous disc's titles off the display before the answer for this one is in.
    show(std::nullopt, {});
    lookUp();
}

void OnlineTitles::lookUp()
{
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
    // The old entry goes first, so if the new lookup fails, the next resolve() asks again instead
    // of finding it.
    cache().forget(m_discId);
    show(std::nullopt, {});
    lookUp();
}

void OnlineTitles::answered(const LookupAnswer &answer)
{
    // An answer counts only for the id held now; one for an earlier disc is neither stored nor
    // shown.
    if (!m_enabled || answer.discId != m_discId)
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    switch (answer.result) {
    case LookupResult::Found:
        // The result of store() is ignored: titles are shown even when they could not be written.
        cache().store(m_discId, CachedTitles{answer.text}, now);
        show(answer.text, {});
        break;
    case LookupResult::NotFound:
        cache().store(m_discId, CachedTitles{}, now);
        show(std::nullopt, answer.note);
        break;
    case LookupResult::Failed:
        // Not kept: the next time this disc is taken, it is asked for again.
        show(std::nullopt, answer.note);
        break;
    }
}

void OnlineTitles::show(std::optional<DiscText> text, QString note)
{
    const bool sameText = (!text && !m_text)
        || (text && m_text && text->title == m_text->title && text->performer == m_text->performer
            && std::equal(text->tracks.begin(), text->tracks.end(), m_text->tracks.begin(), m_text->tracks.end(),
                          [](const TrackText &a, const TrackText &b) {
                              return a.title == b.title && a.performer == b.performer;
                          }));
    if (sameText && note == m_note)
        return;
    // Members and count are set before the signal, so a slot that reads text(), note() or
    // changes() gets the new state.
    m_text = std::move(text);
    m_note = std::move(note);
    ++m_changes;
    emit changed();
}

TitleCache &OnlineTitles::cache()
{
    if (!m_cache)
        m_cache = std::make_unique<TitleCache>(m_options.cacheFolder);
    return *m_cache;
}

MusicBrainzClient &OnlineTitles::client()
{
    if (!m_client) {
        m_client = std::make_unique<MusicBrainzClient>(m_options.service);
        // Connected where the client is made, hence once; a second connection would deliver every
        // answer twice.
        connect(m_client.get(), &MusicBrainzClient::answered, this, &OnlineTitles::answered);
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
