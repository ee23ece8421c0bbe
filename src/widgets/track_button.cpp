// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/track_button.h"

#include <algorithm>

#include <QPainter>

#include "widgets/image_list.h"

namespace rondalin {

TrackButton::TrackButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setCheckable(true);
}

// A triangle in the left margin, which the centred caption leaves free at the design's width,
// in the button's text colour where that stands out from every face a style draws, else in
// black or white, whichever does better.
void TrackButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!isChecked())
        return;
    constexpr double kLeastContrast = 3.0;
    const std::vector<QColor> faces = buttonFaces(palette());
    const auto least = [&faces](const QColor &color) {
        double lowest = 21.0;
        for (const QColor &face : faces)
            lowest = std::min(lowest, contrastRatio(color, face));
        return lowest;
    };
    QColor ink = palette().color(QPalette::ButtonText);
    if (least(ink) < kLeastContrast)
        ink = least(Qt::black) >= least(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);

    const qreal side = std::max(6.0, height() * 0.4);
    const qreal left = std::max(4.0, height() * 0.25);
    const qreal top = (height() - side) / 2.0;
    const QPointF corners[] = {{left, top}, {left + side * 0.87, top + side / 2.0}, {left, top + side}};
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(corners, 3);
}

}  // namespace rondalin
