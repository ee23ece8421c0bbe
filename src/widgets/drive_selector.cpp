// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/drive_selector.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "disc/plain_text.h"

namespace rondalin {

DriveSelector::DriveSelector(const QStringList &designations, QWidget *parent) : QComboBox(parent)
{
    // Shown plain, in the box, its list and what readers hear of them; opened as given.
    for (const QString &designation : designations)
        addItem(plainText(designation), designation);
    m_reportedEntry = currentIndex();
    setAccessibleName(tr("Drive"));
    showDesignationAsTip();
    connect(this, &QComboBox::activated, this, &DriveSelector::onActivated);
    connect(this, &QComboBox::currentIndexChanged, this, &DriveSelector::showDesignationAsTip);
}

// Designations of disc images are long paths, far wider than the box: the open list and the
// tooltip show them whole. The list's widgets are made only when it first opens, which most
// runs never do.
void DriveSelector::showPopup()
{
    view()->setTextElideMode(Qt::ElideNone);
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 8);
    QComboBox::showPopup();
}

bool DriveSelector::selectEntry(int position)
{
    if (position < 0 || position >= count())
        return false;
    m_reportedEntry = position;
    setCurrentIndex(position);
    return true;
}

int DriveSelector::entryFor(const QString &designation)
{
    const int listed = findData(designation, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (listed >= 0)
        return listed;
    const int selected = currentIndex();
    addItem(plainText(designation), designation);
    if (selected >= 0)
        setCurrentIndex(selected);
    return count() - 1;
}

void DriveSelector::onActivated(int position)
{
    if (position == m_reportedEntry)
        return;
    m_reportedEntry = position;
    emit changed();
}

// The box is far narrower than most designations: it shows their end, which names the
// drive or the image file, rather than a common beginning such as "/dev/" or "/home/".
void DriveSelector::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideLeft, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

QString DriveSelector::noDriveText()
{
    return tr("No CD drive was found. To play a disc image, open its cue sheet or TOC file with "
              "Rondalin, or start it as: rondalin /path/to/disc.cue");
}

void DriveSelector::showDesignationAsTip()
{
    // An empty box says why it is empty, and what a newcomer without a drive can do.
    const QString tip = count() == 0 ? noDriveText() : plainText(designation());
    setToolTip(tip);
    // The name stays "Drive", in the user's language, for a listener; the designation, often a long
    // path, is told after it.
    setAccessibleDescription(tip);
}

}  // namespace rondalin
