#pragma once

#include <vector>

#include <QColor>
#include <QIcon>
#include <QStringList>

namespace rondalin {

// Images counted from 1, drawn on a mask colour that is made transparent.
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
