// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

namespace rondalin {

class DriveSelector;

// What a screen reader sees of the drive box. Qt names a combo box on Linux by its current
// text, which for a disc image is a long path; this one is named "Drive", with the
// designation as its value and description. Its child is the drop-down list, as in Qt's own.
class DriveSelectorAccessible : public QAccessibleWidget {
public:
    explicit DriveSelectorAccessible(DriveSelector *selector);

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    DriveSelector *selector() const;
};

}  // namespace rondalin
