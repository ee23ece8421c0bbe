// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/image_list.h"

#include <QBitmap>
#include <QImageReader>

namespace rondalin {

QPixmap readPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

ImageList::ImageList(const QStringList &resourcePaths, QColor maskColor)
{
    for (const QString &path : resourcePaths) {
        QPixmap pixmap = readPng(path);
        if (!pixmap.isNull())
            pixmap.setMask(pixmap.createMaskFromColor(maskColor, Qt::MaskInColor));
        m_images.emplace_back(pixmap);
    }
}

QIcon ImageList::image(int index) const
{
    if (index < 1 || index > count())
        return {};
    return m_images[static_cast<std::size_t>(index - 1)];
}

}  // namespace rondalin
