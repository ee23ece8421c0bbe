// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/image_list.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QBitmap>
#include <QImageReader>

namespace rondalin {

namespace {

double channelLuminance(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * channelLuminance(rgb.redF()) + 0.7152 * channelLuminance(rgb.greenF())
        + 0.0722 * channelLuminance(rgb.blueF());
}

double leastContrast(const QColor &color, const std::vector<QColor> &faces)
{
    double least = 21.0;
    for (const QColor &face : faces)
        least = std::min(least, contrastRatio(color, face));
    return least;
}

// `color` moved in lightness, towards white when `lighter`, until it stands out from every
// face by `least`; white or black at the end, one of which always does.
QColor pushedApart(const QColor &color, const std::vector<QColor> &faces, bool lighter, double least)
{
    const QColor hsl = color.toHsl();
    const float hue = hsl.hslHueF();
    const float saturation = hsl.hslSaturationF();
    float lightness = hsl.lightnessF();
    QColor moved = color;
    while (leastContrast(moved, faces) < least && (lighter ? lightness < 1.0F : lightness > 0.0F)) {
        lightness = std::clamp(lightness + (lighter ? 0.01F : -0.01F), 0.0F, 1.0F);
        moved = QColor::fromHslF(hue, saturation, lightness, color.alphaF()).toRgb();
    }
    return moved;
}

}  // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<QColor> buttonFaces(const QPalette &palette)
{
    const QColor face = palette.color(QPalette::Button);
    return {face, face.darker(125), face.lighter(125)};
}

QImage readableOn(const QImage &image, const QPalette &palette, double least)
{
    const std::vector<QColor> faces = buttonFaces(palette);
    const double faceLuminance = luminance(palette.color(QPalette::Button));
    const bool dark = luminance(palette.color(QPalette::ButtonText)) > faceLuminance;
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // A 16-colour image has few colours: each is worked out once.
    std::map<QRgb, QRgb> done;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = line[x];
            if (qAlpha(pixel) == 0)
                continue;
            auto found = done.find(pixel);
            if (found == done.end()) {
                QColor color = QColor::fromRgba(pixel);
                if (dark) {
                    const QColor hsl = color.toHsl();
                    color = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), 1.0F - hsl.lightnessF(), hsl.alphaF())
                                .toRgb();
                }
                const bool inkSide = dark ? luminance(color) >= faceLuminance : luminance(color) <= faceLuminance;
                if (inkSide)
                    color = pushedApart(color, faces, dark, least);
                found = done.emplace(pixel, color.rgba()).first;
            }
            line[x] = found->second;
        }
    }
    return out;
}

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
        // An unreadable image still takes its place, so the numbers of those after it do not
        // shift.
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
