// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QScrollBar;

namespace rondalin {

// A vertical scroll bar that keeps its own minimum, maximum and value. It takes a maximum below
// its minimum without complaint (and then leaves its value alone); the Qt scroll bar inside only
// mirrors the range it can show. It reports `changed` when the user has moved it and `scrolling`
// while the user drags the thumb; the program's own changes report nothing.
class ScrollBar : public QWidget {
    Q_OBJECT

public:
    explicit ScrollBar(QWidget *parent = nullptr);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }

    // Clamps the value into the new range when the range is not inverted.
    void setMaximum(int maximum);
    // The program's own move, within the range when it is not inverted; reports nothing.
    void setValue(int value);
    // Buttons shown at once: the page a click in the trough moves, and the thumb's share.
    void setPageStep(int step);

    QScrollBar *bar() const { return m_bar; }

signals:
    void changed();
    void scrolling();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void mirror();
    void onBarValueChanged(int value);

    QScrollBar *m_bar = nullptr;
    int m_minimum = 1;
    int m_maximum = 10;
    int m_value = 1;
    int m_valueAtPress = 1;
    bool m_mirroring = false;  // the program is updating the Qt bar: its signals are not the user's
};

}  // namespace rondalin
