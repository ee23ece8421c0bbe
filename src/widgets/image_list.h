// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QStringList>

namespace rondalin {

// A PNG image built into the program, read by Qt's own decoder; a null pixmap if it cannot be
// read. Left to guess the format, Qt loads every image plugin it has (JPEG, GIF, ICO...) to ask
// each whether it claims the file, and keeps them loaded.
QPixmap readPng(const QString &path);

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
