// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QStringList>

namespace rondalin {

// The drive selector: a drop-down of drive designations. Selecting by position refuses a
// position that does not exist and keeps the current drive then. It reports a change only when
// the user picks another drive, never for the program's own selections.
class DriveSelector : public QComboBox {
    Q_OBJECT

public:
    explicit DriveSelector(const QStringList &designations, QWidget *parent = nullptr);

    int entryCount() const { return count(); }
    // Counted from 0; -1 only when the list is empty.
    int selectedEntry() const { return currentIndex(); }
    // False, with the selection unchanged, when there is no entry at `position`.
    bool selectEntry(int position);
    // The entry of `designation`, listed at the end when it was not listed yet (a disc image
    // opened as a file); the selection stays as it was.
    int entryFor(const QString &designation);
    // The selected drive's designation, as the media control's FileName takes it.
    QString designation() const { return currentData().toString(); }

    // What the box's tooltip says when the system has no CD drive.
    static QString noDriveText();

    void showPopup() override;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onActivated(int position);
    void showDesignationAsTip();

    int m_reportedEntry = -1;  // the selection last reported or made by the program
};

}  // namespace rondalin
