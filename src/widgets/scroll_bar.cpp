// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/scroll_bar.h"

#include <algorithm>
#include <utility>

#include <QScrollBar>

namespace rondalin {

ScrollBar::ScrollBar(QWidget *parent) : QWidget(parent), m_bar(new QScrollBar(Qt::Vertical, this))
{
    m_bar->setSingleStep(1);
    mirror();
    connect(m_bar, &QScrollBar::valueChanged, this, &ScrollBar::onBarValueChanged);
    connect(m_bar, &QScrollBar::sliderPressed, this, [this] { m_valueAtPress = m_value; });
    // Dragging reported `scrolling` at each step; the drop is the change.
    connect(m_bar, &QScrollBar::sliderReleased, this, [this] {
        // A drag from 4 to 7 and back to 4 ends without a change to report.
        if (m_value != m_valueAtPress)
            emit changed();
    });
}

void ScrollBar::setMaximum(int maximum)
{
    m_maximum = maximum;
    // std::clamp needs ordered bounds, so an inverted range must skip it.
    if (m_maximum >= m_minimum)
        m_value = std::clamp(m_value, m_minimum, m_maximum);
    mirror();
}

void ScrollBar::setValue(int value)
{
    m_value = m_maximum >= m_minimum ? std::clamp(value, m_minimum, m_maximum) : value;
    mirror();
}

void ScrollBar::setPageStep(int step)
{
    const bool wasMirroring = std::exchange(m_mirroring, true);
    m_bar->setPageStep(step);
    m_mirroring = wasMirroring;
}

void ScrollBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_bar->setGeometry(rect());
}

void ScrollBar::mirror()
{
    // Restoring the earlier flag, not false, keeps an outer guard in force.
    const bool wasMirroring = std::exchange(m_mirroring, true);
    m_bar->setRange(m_minimum, std::max(m_minimum, m_maximum));
    m_bar->setValue(m_value);
    m_mirroring = wasMirroring;
}

void ScrollBar::onBarValueChanged(int value)
{
    if (m_mirroring)
        return;
    m_value = value;
    if (m_bar->isSliderDown())
        emit scrolling();
    else
        emit changed();
}

}  // namespace rondalin
