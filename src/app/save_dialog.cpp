// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/save_dialog.h"

#include <cmath>
#include <cstring>

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rondalin {

namespace {

QString numbersOf(const SaveReport &report, const KeptDisc &disc, KeptTrackResult::Outcome outcome,
                  bool notExactOnly = false)
{
    QStringList numbers;
    for (std::size_t i = 0; i < report.tracks.size() && i < disc.tracks.size(); ++i) {
        const KeptTrackResult &result = report.tracks[i];
        if (result.outcome != outcome)
            continue;
        if (notExactOnly && result.unreadSectors == 0 && result.uncertainSectors == 0)
            continue;
        numbers << QString::number(disc.tracks[i].number);
    }
    return numbers.join(QStringLiteral(", "));
}

}  // namespace

SaveDialog::SaveDialog(const QString &folder, QWidget *parent)
    : QDialog(parent), m_heading(new QLabel(tr("Save the disc as FLAC files, one a track, with a cue sheet and a log, "
                                               "in a folder named after the album inside:"),
                                            this)),
      m_folder(new QLineEdit(folder, this)), m_choose(new QPushButton(tr("Choose..."), this)),
      m_keepInexact(new QCheckBox(tr("Also save a track that cannot be read exactly, marked \"not exact\""), this)),
      m_playing(new QLabel(playingWords(), this)), m_progressText(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_save(new QPushButton(tr("Save"), this)), m_close(new QPushButton(tr("Close"), this))
{
    setObjectName(QStringLiteral("saveAsFlac"));
    setWindowTitle(tr("Save as FLAC"));
    setModal(false);
    m_heading->setWordWrap(true);
    m_heading->setBuddy(m_folder);
    m_folder->setAccessibleName(tr("Folder"));
    m_playing->setWordWrap(true);
    m_progressText->setWordWrap(true);
    m_progressText->setTextFormat(Qt::PlainText);
    m_progressText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_bar->setRange(0, 100);
    m_bar->setAccessibleName(tr("Saving the disc"));
    m_progressText->hide();
    m_bar->hide();
    m_save->setDefault(true);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_choose);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(folderRow);
    layout->addWidget(m_keepInexact);
    layout->addWidget(m_playing);
    layout->addWidget(m_progressText);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    setMinimumWidth(480);

    connect(m_choose, &QPushButton::clicked, this, &SaveDialog::chooseFolder);
    connect(m_save, &QPushButton::clicked, this,
            [this] { emit saveWanted(QDir::cleanPath(m_folder->text().trimmed()), m_keepInexact->isChecked()); });
    connect(m_close, &QPushButton::clicked, this, &SaveDialog::reject);
}

void SaveDialog::chooseFolder()
{
    auto *dialog = new QFileDialog(this, tr("Save the disc in"), m_folder->text());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &chosen) { m_folder->setText(chosen); });
    dialog->open();
}

QString SaveDialog::progressText() const
{
    return m_progressText->text();
}

void SaveDialog::showSaving()
{
    m_saving = true;
    m_folder->setReadOnly(true);
    m_choose->setEnabled(false);
    m_keepInexact->setEnabled(false);
    m_save->hide();
    m_close->setText(tr("Cancel"));
    m_progressText->show();
    m_bar->show();
    m_bar->setValue(0);
    m_progressText->setText(tr("Starting..."));
    m_close->setFocus();
    growToFit();
}

void SaveDialog::growToFit()
{
    // Texts shown while saving and at the end take lines the dialog did not have when it was
    // first laid out; a window the user made larger is left so.
    QLayout *box = layout();
    box->activate();
    const int wanted = box->hasHeightForWidth() ? box->totalHeightForWidth(width()) : box->totalSizeHint().height();
    if (wanted > height())
        resize(width(), wanted);
}

void SaveDialog::showProgress(int track, int tracks, std::int64_t sectorsDone, std::int64_t sectorsTotal,
                              double secondsTaken)
{
    const int percent = sectorsTotal > 0 ? static_cast<int>(sectorsDone * 100 / sectorsTotal) : 0;
    std::optional<double> speed;
    std::optional<int> secondsLeft;
    // Figures from the first second or so would jump about.
    if (secondsTaken >= 1.0 && sectorsDone > 0) {
        speed = static_cast<double>(sectorsDone) / 75.0 / secondsTaken;
        const double sectorsPerSecond = static_cast<double>(sectorsDone) / secondsTaken;
        secondsLeft = static_cast<int>(std::ceil(static_cast<double>(sectorsTotal - sectorsDone) / sectorsPerSecond));
    }
    m_bar->setValue(percent);
    m_progressText->setText(progressWords(track, tracks, percent, speed, secondsLeft));
    growToFit();
}

void SaveDialog::showEnded(const QString &text)
{
    m_saving = false;
    m_close->setText(tr("Close"));
    m_progressText->setText(text);
    m_progressText->show();
    m_close->setFocus();
    growToFit();
}

void SaveDialog::reject()
{
    // Closing the dialog while it saves is a cancel, as in any progress dialog; it stays open
    // to tell how the save ended.
    if (m_saving) {
        emit cancelWanted();
        return;
    }
    QDialog::reject();
}

void SaveDialog::closeEvent(QCloseEvent *event)
{
    if (m_saving) {
        emit cancelWanted();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QString SaveDialog::progressWords(int track, int tracks, int percent, std::optional<double> speed,
                                  std::optional<int> secondsLeft)
{
    QString text = tr("Track %1 of %2, %3 % of the disc").arg(track).arg(tracks).arg(percent);
    if (speed && secondsLeft) {
        const int left = std::max(*secondsLeft, 0);
        text += QLatin1Char('\n')
                + tr("%1x real time, %2:%3 left")
                      .arg(QString::number(*speed, 'f', 1))
                      .arg(left / 60)
                      .arg(left % 60, 2, 10, QLatin1Char('0'));
    }
    return text;
}

QString SaveDialog::noteMark(int percent)
{
    return tr("Saving %1 %").arg(percent);
}

QString SaveDialog::noteSentence(int track, int tracks, int percent)
{
    return tr("Saving the disc as FLAC: track %1 of %2, %3 % of the disc.").arg(track).arg(tracks).arg(percent);
}

QString SaveDialog::startedWords(const QString &folder, bool playingPaused)
{
    return playingPaused ? tr("Saving the disc as FLAC in %1; playing is paused until the save ends").arg(folder)
                         : tr("Saving the disc as FLAC in %1").arg(folder);
}

QString SaveDialog::trackEndedWords(int number, const KeptTrackResult &result, bool cutShort)
{
    switch (result.outcome) {
    case KeptTrackResult::Outcome::Saved:
        return tr("Track %1 saved").arg(number);
    case KeptTrackResult::Outcome::SavedInexact:
        return tr("Track %1 saved, marked not exact: it could not be read exactly").arg(number);
    case KeptTrackResult::Outcome::NotSaved:
        break;
    }
    if (cutShort || (result.unreadSectors == 0 && result.uncertainSectors == 0))
        return {};
    return tr("Track %1 not saved: it could not be read exactly").arg(number);
}

QString SaveDialog::endWords(const SaveReport &report, const KeptDisc &disc, const QString &folder)
{
    QString heading;
    switch (report.ending) {
    case SaveReport::Ending::Completed:
        heading = tr("The disc is saved in %1.").arg(folder);
        break;
    case SaveReport::Ending::Cancelled:
        heading = tr("Cancelled.");
        break;
    case SaveReport::Ending::NoSpace:
        heading = tr("Stopped: the disk is full.");
        break;
    case SaveReport::Ending::WriteFailed:
        heading = report.error != 0
                      ? tr("Stopped: a file could not be written (%1).").arg(QString::fromLocal8Bit(std::strerror(report.error)))
                      : tr("Stopped: a file could not be written.");
        break;
    case SaveReport::Ending::DiscGone:
        heading = tr("Stopped: the disc was taken out, or the drive stopped answering.");
        break;
    case SaveReport::Ending::FolderRefused:
        heading = tr("Not saved: the album's folder could not be made in %1, or it is not yours.").arg(folder);
        break;
    case SaveReport::Ending::EncoderFailed:
        heading = tr("Stopped: the FLAC encoder failed, or its check of a file found a difference.");
        break;
    }
    QStringList lines{heading};
    const QString whole = numbersOf(report, disc, KeptTrackResult::Outcome::Saved);
    const QString inexact = numbersOf(report, disc, KeptTrackResult::Outcome::SavedInexact);
    const QString refused = numbersOf(report, disc, KeptTrackResult::Outcome::NotSaved, true);
    if (!whole.isEmpty())
        lines << tr("Tracks kept whole: %1.").arg(whole);
    if (!inexact.isEmpty())
        lines << tr("Saved though not read exactly, marked \"not exact\": %1.").arg(inexact);
    if (!refused.isEmpty())
        lines << tr("Not saved, since they could not be read exactly: %1.").arg(refused);
    if (whole.isEmpty() && inexact.isEmpty()) {
        lines << tr("No track was saved.");
        if (report.ending == SaveReport::Ending::NoSpace && report.bytesNeeded > 0)
            lines << tr("The save needs up to %1 MB free there.").arg((report.bytesNeeded + 999999) / 1000000);
    } else if (report.ending != SaveReport::Ending::Completed) {
        lines << tr("The files already saved are whole; nothing half-written was left.");
    }
    return lines.join(QLatin1Char('\n'));
}

QString SaveDialog::playingWords()
{
    return tr("Playing pauses while the disc is saved and goes on when the save ends: one drive reading two "
              "places at once would seek back and forth and slow both.");
}

}  // namespace rondalin
