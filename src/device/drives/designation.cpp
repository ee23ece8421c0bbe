// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/drives/designation.h"

#include <filesystem>
#include <system_error>

namespace rondalin {

namespace {

constexpr char16_t kEscapedByte = 0xDC00;  // + the byte, for 0x80..0xFF

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `at` and its code point; 0 when there is none
// (overlong forms, encoded surrogates and code points past U+10FFFF are not UTF-8).
qsizetype readSequence(QByteArrayView bytes, qsizetype at, char32_t &point)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    qsizetype length = 0;
    // Bounds for the second byte alone, narrowed below for four leads: E0 and F0 raise the lower
    // one to shut out overlong forms, ED lowers the upper one to shut out surrogates, and F4 does
    // so to stop at U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // Reached by a stray continuation byte, by C0 and C1, which could only begin overlong
        // forms, and by F5 and above, which lie past U+10FFFF.
        return 0;
    }
    // The length has to be tested first, since byte() does not check its index against the view
    // itself.
    if (at + length > bytes.size() || byte(1) < low || byte(1) > high)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if (!isContinuation(byte(i)))
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        point = (point << 6) | (byte(i) & 0x3F);
    }
    return length;
}

void appendUtf8(std::string &out, char32_t point)
{
    // The shortest form is chosen each time, the only one readSequence() takes back. Surrogates
    // must be kept out by the caller.
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

QString designationFromBytes(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            text += QChar(char16_t{lead});
            ++at;
            continue;
        }
        char32_t point = 0;
        const qsizetype length = readSequence(bytes, at, point);
        if (length == 0) {
            // Only this one byte is escaped and decoding resumes at the next, so valid text after
            // a broken sequence survives: E9 41 becomes U+DCE9 and "A".
            text += QChar(static_cast<char16_t>(kEscapedByte + lead));
            ++at;
            continue;
        }
        // Appended as code units: QString::fromUcs4 drops a leading U+FEFF as a byte-order mark,
        // and a name may well hold one.
        if (QChar::requiresSurrogates(point)) {
            text += QChar(QChar::highSurrogate(point));
            text += QChar(QChar::lowSurrogate(point));
        } else {
            text += QChar(static_cast<char16_t>(point));
        }
        at += length;
    }
    return text;
}

std::optional<std::string> designationBytes(QStringView designation)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(designation.size()));
    for (qsizetype i = 0; i < designation.size(); ++i) {
        const char16_t unit = designation[i].unicode();
        // Pairs must be tried before escapes, because the low half of a real pair can lie in the
        // escape range: U+10080 is D800 DC80.
        if (QChar::isHighSurrogate(unit) && i + 1 < designation.size()
            && QChar::isLowSurrogate(designation[i + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, designation[i + 1].unicode()));
            ++i;
        } else if (unit >= kEscapedByte + 0x80 && unit <= kEscapedByte + 0xFF) {
            bytes += static_cast<char>(unit - kEscapedByte);
        } else if (QChar::isSurrogate(unit)) {
            // What is left is a high surrogate without its partner, or a low one outside
            // U+DC80..U+DCFF, which designationFromBytes() does not produce.
            return std::nullopt;
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

QString cddaAddress(QStringView designation, int track)
{
    const std::optional<std::string> bytes = designationBytes(designation);
    if (!bytes || bytes->empty() || track < 1)
        return {};
    std::string path = *bytes;
    if (path.front() != '/') {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (error)
            return {};
        path = absolute.string();
    }
    const QByteArray encoded = QByteArray::fromStdString(path).toPercentEncoding("/");
    return QStringLiteral("cdda://") + QString::fromLatin1(encoded) + QLatin1Char('#') + QString::number(track);
}

}  // namespace rondalin
