// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QStringList>

namespace rondalin {

// A PNG image built into the program, read by Qt's own decoder; a null pixmap if it cannot be
// read. Left to guess the format, Qt loads every image plugin it has (JPEG, GIF, ICO...) to ask
// each whether it claims the file, and keeps them loaded.
QPixmap readPng(const QString &path);

// The contrast ratio of two colours as the web's accessibility guidelines define it, 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

// The faces a button of `palette` shows: raised, and the darker and lighter faces styles draw
// for a pressed or hovered button.
std::vector<QColor> buttonFaces(const QPalette &palette);

// `image` made to read on `faces` by at least `least`. On a dark palette (its button text
// lighter than its buttons) the lightness of every colour is turned over, as a dark theme
// does with its symbols: dark outlines and arrows become light ones. Then each colour on the
// side of ink (darker than a light face, lighter than a dark one) that stands out from a face
// by less than `least` is made darker or lighter, keeping its hue, until it does; a colour on
// the other side is a fill (a white page) and stays.
QImage readableOn(const QImage &image, const QPalette &palette, double least);

// PNG images counted from 1, drawn on a mask colour that is made transparent.
class ImageList {
public:
    ImageList(const QStringList &resourcePaths, QColor maskColor);

    int count() const { return static_cast<int>(m_images.size()); }
    // An empty icon for an index without an image.
    QIcon image(int index) const;

private:
    std::vector<QIcon> m_images;
};

}  // namespace rondalin
