// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/disc_saving.h"

#include <QFile>
#include <QFileInfo>

#include "checks/disc_checks.h"
#include "device/cd_audio_device.h"
#include "disc/transport.h"
#include "titles/cover_cache.h"
#include "titles/disc_id.h"
#include "titles/online_titles.h"
#include "widgets/status_bar.h"

namespace rondalin {

namespace {

// A check's verdict in the words the tags and the log carry, in English whatever the window's
// language, as the log is.
std::string verdictWords(const TrackCheck &check)
{
    switch (check.verdict) {
    case Verdict::Accurate:
        return "agrees with other rips (AccurateRip " + std::to_string(check.accurateRip.v1Confidence + check.accurateRip.v2Confidence)
               + " of " + std::to_string(check.accurateRip.total) + ", CTDB " + std::to_string(check.ctdb.confidence) + ")";
    case Verdict::Differs:
        return "differs from other rips";
    case Verdict::NotInDatabase:
        return "not in AccurateRip nor the CUETools database";
    case Verdict::CannotVerify:
        return "cannot be verified";
    default:
        return {};
    }
}

std::string offsetWords(const DiscChecks &checks)
{
    if (!checks.readOffset())
        return "not known, none corrected";
    switch (checks.offsetSource()) {
    case OffsetSource::Image:
        return "a disc image, which reads every sample where it is";
    case OffsetSource::Settings:
        return "as remembered for this drive";
    case OffsetSource::DriveList:
        return "AccurateRip's list of drives";
    case OffsetSource::FoundOnDisc:
        return "found on this disc against AccurateRip";
    case OffsetSource::Unknown:
        break;
    }
    return "not known";
}

// The cover's bytes, capped as the cache caps them, and its type from its first bytes.
void readCover(const QString &file, KeptDisc &disc)
{
    QFile cover(file);
    if (file.isEmpty() || !cover.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = cover.read(CoverCache::kMaxCoverBytes + 1);
    if (bytes.size() > CoverCache::kMaxCoverBytes)
        return;
    if (bytes.startsWith("\xff\xd8\xff"))
        disc.coverMimeType = "image/jpeg";
    else if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        disc.coverMimeType = "image/png";
    else
        return;
    disc.coverBytes = bytes.toStdString();
}

}  // namespace

KeptDisc keptDiscOf(const CdAudioDevice &device, const OnlineTitles &titles, const DiscChecks &checks)
{
    KeptDisc disc;
    const std::optional<TableOfContents> toc = deviceToc(device);
    if (!toc)
        return disc;
    const DiscText *text = shownDiscText(device, &titles);
    if (text) {
        disc.album = text->title.toStdString();
        disc.albumArtist = text->performer.toStdString();
        disc.musicBrainzReleaseId = text->releaseId.toStdString();
        disc.year = text->year.toStdString();
    }
    for (std::size_t i = 0; i < toc->tracks.size(); ++i) {
        const TocEntry &entry = toc->tracks[i];
        if (!entry.isAudio)
            continue;
        KeptTrack track;
        track.number = entry.number;
        track.startLsn = entry.startLsn;
        track.sectors = device.trackLengthSectors(static_cast<int>(i) + 1);
        track.preEmphasis = entry.preEmphasis;
        if (text && i < text->tracks.size()) {
            track.title = text->tracks[i].title.toStdString();
            track.artist = text->tracks[i].performer.toStdString();
        }
        if (const TrackCheck *check = checks.trackCheck(entry.number); check && check->final())
            track.verdict = verdictWords(*check);
        disc.tracks.push_back(std::move(track));
    }
    if (const std::optional<QString> id = musicBrainzDiscId(*toc))
        disc.musicBrainzDiscId = id->toStdString();
    const DiscLayout layout = discLayoutOf(*toc);
    disc.cddbId = QStringLiteral("%1").arg(cddbDiscId(layout), 8, 16, QLatin1Char('0')).toStdString();
    if (const std::optional<AccurateRipDiscId> id = accurateRipDiscId(layout)) {
        // The record's file name, without its folders, "dBAR-" and ".bin".
        std::string name = accurateRipRecordPath(*id);
        name = name.substr(name.rfind('/') + 1);
        if (name.starts_with("dBAR-") && name.ends_with(".bin"))
            name = name.substr(5, name.size() - 9);
        disc.accurateRipId = name;
    }
    if (text && text == titles.text())
        readCover(titles.coverFile(), disc);
    return disc;
}

DiscSaving::DiscSaving(MediaControl &control, OnlineTitles &titles, DiscChecks &checks, StatusBar &bar, Press press,
                       QWidget *window, QString settingsFile)
    : QObject(window), m_control(control), m_titles(titles), m_checks(checks), m_bar(bar), m_press(std::move(press)),
      m_window(window), m_setting(std::move(settingsFile))
{
    connect(&m_run, &SaveRun::trackStarted, this, [this](int index) {
        m_track = index;
        showProgress();
    });
    connect(&m_run, &SaveRun::progressed, this, &DiscSaving::showProgress);
    connect(&m_run, &SaveRun::trackEnded, this, &DiscSaving::trackEnded);
    connect(&m_run, &SaveRun::finished, this, &DiscSaving::finished);
}

bool DiscSaving::canSave() const
{
    if (m_run.running())
        return true;
    if (!modeHoldsDisc(m_control.Mode()))
        return false;
    CdAudioDevice &device = m_control.device();
    for (int i = 1; i <= device.trackCount(); ++i) {
        if (device.track(i) && device.track(i)->isAudio)
            return true;
    }
    return false;
}

void DiscSaving::open()
{
    if (!m_dialog || (!m_run.running() && !m_dialog->isVisible())) {
        if (m_dialog)
            m_dialog->deleteLater();
        m_dialog = new SaveDialog(m_setting.folder(), m_window);
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_dialog, &SaveDialog::saveWanted, this, &DiscSaving::start);
        connect(m_dialog, &SaveDialog::cancelWanted, &m_run, &SaveRun::cancel);
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void DiscSaving::start(const QString &folder, bool keepInexact)
{
    if (m_run.running() || !m_dialog)
        return;
    const QFileInfo info(folder);
    if (!info.isAbsolute() || !info.isDir()) {
        m_dialog->showEnded(tr("There is no folder %1: choose one that is there.").arg(folder));
        return;
    }
    KeptDisc disc = keptDiscOf(m_control.device(), m_titles, m_checks);
    std::shared_ptr<CdDrive> drive = m_control.device().drive();
    if (disc.tracks.empty() || !drive) {
        m_dialog->showEnded(tr("There is no audio disc to save."));
        return;
    }
    m_setting.remember(folder);
    SaveOptions options;
    options.readOffsetSamples = m_checks.readOffset().value_or(m_control.device().readOffset());
    options.offsetSource = offsetWords(m_checks);
    options.keepInexact = keepInexact;
    // The checks hear what the save reads, as they hear a play: tracks not yet heard get a verdict.
    options.tap = m_checks.heard();
    // A drive whose reads slip has its tracks placed by the record, where the checks fetched one.
    if (const std::optional<AccurateRipDiscId> id = m_checks.accurateRipId(); id && !m_checks.accurateRipBlocks().empty())
        options.accurateRip = SaveOptions::AccurateRipRecord{*id, m_checks.accurateRipBlocks()};
    m_pausedPlay = m_control.Mode() == kModePlaying;
    if (m_pausedPlay)
        m_press(MediaControl::Button::Pause);
    m_folder = folder;
    m_track = 0;
    m_clock.start();
    m_run.start(std::move(drive), std::move(disc), QFile::encodeName(folder).toStdString(), std::move(options));
    m_dialog->showSaving();
    showProgress();
    m_bar.announce(SaveDialog::startedWords(folder, m_pausedPlay));
}

void DiscSaving::showProgress()
{
    const int tracks = static_cast<int>(m_run.disc().tracks.size());
    if (tracks == 0)
        return;
    const std::size_t index = static_cast<std::size_t>(std::clamp(m_track, 0, tracks - 1));
    const int number = m_run.disc().tracks[index].number;
    const std::int64_t total = m_run.sectorsTotal();
    const int percent = total > 0 ? static_cast<int>(m_run.sectorsDone() * 100 / total) : 0;
    if (m_dialog)
        m_dialog->showProgress(number, tracks, m_run.sectorsDone(), total, static_cast<double>(m_clock.elapsed()) / 1000.0);
    m_bar.setQuietNote(StatusBar::NoteFrom::Saving, SaveDialog::noteMark(percent),
                       SaveDialog::noteSentence(number, tracks, percent), false);
}

void DiscSaving::trackEnded(int index)
{
    const auto at = static_cast<std::size_t>(index);
    if (at >= m_run.disc().tracks.size() || at >= m_run.report().tracks.size())
        return;
    const QString words =
        SaveDialog::trackEndedWords(m_run.disc().tracks[at].number, m_run.report().tracks[at], m_run.cancelled());
    if (!words.isEmpty())
        m_bar.announce(words);
}

void DiscSaving::finished()
{
    m_bar.setQuietNote(StatusBar::NoteFrom::Saving, {}, {});
    const QString words = SaveDialog::endWords(m_run.report(), m_run.disc(), m_folder);
    if (m_dialog)
        m_dialog->showEnded(words);
    m_bar.announce(words);
    if (m_pausedPlay && m_control.Mode() == kModePaused)
        m_press(MediaControl::Button::Play);
    m_pausedPlay = false;
}

void DiscSaving::stop()
{
    if (!m_run.running())
        return;
    m_run.stop();
    m_bar.setQuietNote(StatusBar::NoteFrom::Saving, {}, {});
}

}  // namespace rondalin
