// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAbstractButton;

namespace rondalin {

// Return and keypad Enter press a focused button as Space does. Qt gives Enter to a push
// button only in a dialog and never to a tool button, while a keyboard user expects either
// key to press whatever control has the focus.
class EnterPresses : public QObject {
public:
    explicit EnterPresses(QObject *parent = nullptr) : QObject(parent) {}

    void watch(QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace rondalin
