// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QSpinBox;
class QTableWidget;

namespace rondalin {

class DiscChecks;

// The checks of the disc in the drive, a track a row: the verdict, AccurateRip's and the
// CUETools database's confidence, the sums heard and how much was heard; the drive's read
// offset, which the user may set; and "Copy report", the figures as text.
class VerificationDialog : public QDialog {
    Q_OBJECT

public:
    VerificationDialog(DiscChecks &checks, QWidget *parent);

    QTableWidget *table() const { return m_table; }

private:
    void fill();

    DiscChecks &m_checks;
    QTableWidget *m_table;
    QLabel *m_offsetSource;
    QSpinBox *m_offset;
};

}  // namespace rondalin
