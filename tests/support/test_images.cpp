// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_images.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

namespace rondalin::testing {

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage noise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

void putBigEndian(QByteArray &bytes, qsizetype at, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + i] = char((value >> (8 * (count - 1 - i))) & 0xff);
}

// PNG's chunk check, the CRC-32 of ISO 3309.
std::uint32_t crc32(QByteArrayView bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (const char b : bytes)
        c = table[(c ^ std::uint8_t(b)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

}  // namespace

QByteArray jpegImage(int side, qsizetype size)
{
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(0xff336699u);
    QByteArray bytes = encoded(picture, "JPEG");
    // Comment segments (FF FE, then a length of at most 65535 that counts itself) after the
    // start marker; none shorter than its own four bytes.
    QByteArray padding;
    qsizetype missing = size - bytes.size();
    while (missing >= 4) {
        qsizetype segment = std::min<qsizetype>(missing, 65537);
        if (missing - segment > 0 && missing - segment < 4)
            segment -= 4;
        padding.append("\xff\xfe", 2);
        padding.append(char((segment - 2) >> 8)).append(char((segment - 2) & 0xff));
        padding.append(segment - 4, 'p');
        missing -= segment;
    }
    bytes.insert(2, padding);
    return bytes;
}

QByteArray pngImage(int side)
{
    return encoded(noise(side), "PNG");
}

QByteArray jpegDeclaring(int width, int height)
{
    QByteArray bytes = jpegImage();
    // The frame header: FF C0, its length, the precision, then height and width.
    const qsizetype frame = bytes.indexOf(QByteArrayView("\xff\xc0", 2));
    if (frame >= 0) {
        putBigEndian(bytes, frame + 5, std::uint32_t(height), 2);
        putBigEndian(bytes, frame + 7, std::uint32_t(width), 2);
    }
    return bytes;
}

QByteArray pngDeclaring(int width, int height)
{
    QByteArray bytes = pngImage();
    // The signature, then IHDR: its length, its name, width, height, ..., its CRC.
    putBigEndian(bytes, 16, std::uint32_t(width), 4);
    putBigEndian(bytes, 20, std::uint32_t(height), 4);
    putBigEndian(bytes, 29, crc32(QByteArrayView(bytes).sliced(12, 17)), 4);
    return bytes;
}

}  // namespace rondalin::testing
