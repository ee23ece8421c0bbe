// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/verification_dialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/check_notes.h"
#include "checks/disc_checks.h"

namespace rondalin {

namespace {

QString hex(std::uint32_t value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

}  // namespace

VerificationDialog::VerificationDialog(DiscChecks &checks, QWidget *parent)
    : QDialog(parent), m_checks(checks), m_table(new QTableWidget(this)), m_offsetSource(new QLabel(this)),
      m_offset(new QSpinBox(this))
{
    setWindowTitle(tr("Verification"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_table->setColumnCount(5);
    m_table->setHorizontalHeaderLabels({tr("Track"), tr("Verdict"), tr("AccurateRip"), tr("CTDB"), tr("Heard")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_offset->setRange(-kLargestOffsetSearched, kLargestOffsetSearched);
    m_offset->setAccessibleName(tr("Read offset of this drive, in samples"));
    auto *set = new QPushButton(tr("Set"), this);
    auto *offsetRow = new QHBoxLayout;
    auto *offsetLabel = new QLabel(tr("Read offset of this drive, in samples:"), this);
    offsetLabel->setBuddy(m_offset);
    offsetRow->addWidget(offsetLabel);
    offsetRow->addWidget(m_offset);
    offsetRow->addWidget(set);
    offsetRow->addWidget(m_offsetSource, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *copy = buttons->addButton(tr("Copy report"), QDialogButtonBox::ActionRole);
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(tr("Each track is compared with other people's rips: agreement shows it was heard as "
                               "they ripped it, not that either is perfect."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(m_table);
    layout->addLayout(offsetRow);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(copy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(m_checks.report()); });
    connect(set, &QPushButton::clicked, this, [this] { m_checks.setReadOffset(m_offset->value()); });
    connect(&m_checks, &DiscChecks::changed, this, &VerificationDialog::fill);
    resize(560, 360);
    fill();
}

void VerificationDialog::fill()
{
    const std::vector<TrackCheck> &tracks = m_checks.tracks();
    m_table->setRowCount(static_cast<int>(tracks.size()));
    for (int row = 0; row < static_cast<int>(tracks.size()); ++row) {
        const TrackCheck &t = tracks[static_cast<std::size_t>(row)];
        const QString accurateRip = QStringLiteral("%1+%2/%3  v1 %4 v2 %5")
                                        .arg(t.accurateRip.v1Confidence)
                                        .arg(t.accurateRip.v2Confidence)
                                        .arg(t.accurateRip.total)
                                        .arg(hex(t.sums.v1), hex(t.sums.v2));
        const QString ctdb = QStringLiteral("%1/%2  %3")
                                 .arg(t.ctdb.confidence)
                                 .arg(t.ctdb.total)
                                 .arg(t.ctdbCrc ? hex(*t.ctdbCrc) : QStringLiteral("--------"));
        const QStringList cells = {QString::number(t.number), verdictWord(t), accurateRip, ctdb,
                                   QStringLiteral("%1 %").arg(t.percentHeard)};
        for (int column = 0; column < cells.size(); ++column) {
            QTableWidgetItem *item = m_table->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(row, column, item);
            }
            if (item->text() != cells[column])
                item->setText(cells[column]);
        }
    }
    if (m_checks.readOffset() && !m_offset->hasFocus())
        m_offset->setValue(*m_checks.readOffset());
    switch (m_checks.offsetSource()) {
    case OffsetSource::Image:
        m_offsetSource->setText(tr("a disc image reads at 0"));
        break;
    case OffsetSource::Settings:
        m_offsetSource->setText(tr("as kept for this drive"));
        break;
    case OffsetSource::DriveList:
        m_offsetSource->setText(tr("from AccurateRip's list of drives"));
        break;
    case OffsetSource::FoundOnDisc:
        m_offsetSource->setText(tr("found on this disc"));
        break;
    case OffsetSource::Unknown:
        m_offsetSource->setText(tr("not known"));
        break;
    }
}

}  // namespace rondalin
