// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

namespace rondalin {

// A button of ours that can show a checked state (a track button while its track is heard,
// Play while playing, a toolbar switch) as a screen reader sees it: a switch with its state,
// one choice of several, or a push button (as its StateButton::Reading says; a push button
// when it cannot be checked), named by its accessible name or else its caption, whose press
// action clicks it. Qt offers only a "toggle" for a checkable button,
// which flips the state without acting, so a reader could not play a track or press Stop.
class PressableButtonAccessible : public QAccessibleWidget {
public:
    explicit PressableButtonAccessible(QAbstractButton *button);

    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QAbstractButton *button() const;
};

}  // namespace rondalin
