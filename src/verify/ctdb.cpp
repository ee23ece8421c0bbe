// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/ctdb.h"

#include <limits>

#include <QCryptographicHash>
#include <QStringList>
#include <QXmlStreamReader>
#include <zlib.h>

namespace rondalin {

namespace {

constexpr int kTocIdTracks = 100;
// Far above any count seen, low enough that sums of a capped reply's entries stay in range.
constexpr int kMostConfidence = 1'000'000;
const QLatin1StringView kNamespace("http://db.cuetools.net/ns/mmd-1.0#");

std::optional<std::uint32_t> hex32(QStringView text)
{
    if (text.size() != 8)
        return std::nullopt;
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    return ok ? std::optional<std::uint32_t>(value) : std::nullopt;
}

}  // namespace

QString ctdbTocId(const DiscLayout &layout)
{
    const std::vector<AudioTrackSpan> spans = audioTrackSpans(layout);
    if (spans.empty() || spans.size() >= kTocIdTracks)
        return {};
    const std::int32_t first = spans.front().firstLsn;
    QByteArray text;
    auto add = [&](std::int32_t lsn) { text += QByteArray::number(lsn - first, 16).toUpper().rightJustified(8, '0'); };
    for (std::size_t k = 1; k < spans.size(); ++k)
        add(spans[k].firstLsn);
    add(spans.back().endLsn);
    text += QByteArray(static_cast<qsizetype>(kTocIdTracks - spans.size()) * 8, '0');
    QByteArray id = QCryptographicHash::hash(text, QCryptographicHash::Sha1).toBase64();
    id.replace('+', '.').replace('/', '_').replace('=', '-');
    return QString::fromLatin1(id);
}

QString ctdbTocParameter(const DiscLayout &layout)
{
    QStringList parts;
    for (const LayoutTrack &track : layout.tracks)
        parts << (track.isAudio ? QString() : QStringLiteral("-")) + QString::number(track.startLsn);
    parts << QString::number(layout.leadOutLsn);
    return parts.join(QLatin1Char(':'));
}

std::uint32_t crc32Of(std::span<const std::byte> bytes, std::uint32_t crc)
{
    // zlib takes lengths as uInt: fed in pieces it can hold.
    while (!bytes.empty()) {
        const std::size_t n = std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max());
        crc = static_cast<std::uint32_t>(::crc32(crc, reinterpret_cast<const Bytef *>(bytes.data()), static_cast<uInt>(n)));
        bytes = bytes.subspan(n);
    }
    return crc;
}

std::uint32_t crc32Joined(std::uint32_t first, std::uint32_t second, std::size_t secondBytes)
{
    return static_cast<std::uint32_t>(::crc32_combine(first, second, static_cast<z_off_t>(secondBytes)));
}

CtdbGuards ctdbGuardsOf(std::int32_t audioSectors)
{
    return {kCtdbStrideSectors, kCtdbStrideSectors + audioSectors % kCtdbStrideSectors};
}

std::optional<std::vector<CtdbEntry>> parseCtdbReply(const QByteArray &reply)
{
    QXmlStreamReader xml(reply);
    if (!xml.readNextStartElement() || xml.name() != QLatin1StringView("ctdb") || xml.namespaceUri() != kNamespace)
        return std::nullopt;
    std::vector<CtdbEntry> entries;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1StringView("entry")) {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        xml.skipCurrentElement();
        const std::optional<std::uint32_t> crc = hex32(attributes.value(QLatin1StringView("crc32")));
        bool ok = false;
        const int confidence = attributes.value(QLatin1StringView("confidence")).toInt(&ok);
        if (!crc || !ok || confidence < 0 || confidence > kMostConfidence)
            continue;
        CtdbEntry entry{*crc, confidence, {}};
        const QString tracks = attributes.value(QLatin1StringView("trackcrcs")).toString();
        for (const QString &part : tracks.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const std::optional<std::uint32_t> trackCrc = hex32(part);
            if (!trackCrc || entry.trackCrcs.size() >= 99) {
                entry.trackCrcs.clear();
                break;
            }
            entry.trackCrcs.push_back(*trackCrc);
        }
        entries.push_back(std::move(entry));
    }
    if (xml.hasError())
        return std::nullopt;
    return entries;
}

CtdbMatch matchCtdbDisc(std::span<const CtdbEntry> entries, std::uint32_t ours)
{
    CtdbMatch match;
    for (const CtdbEntry &entry : entries) {
        match.total += entry.confidence;
        if (entry.crc == ours)
            match.confidence += entry.confidence;
    }
    return match;
}

CtdbMatch matchCtdbTrack(std::span<const CtdbEntry> entries, int position, int tracks, std::uint32_t ours)
{
    CtdbMatch match;
    for (const CtdbEntry &entry : entries) {
        if (position < 1 || entry.trackCrcs.size() != static_cast<std::size_t>(tracks) || position > tracks)
            continue;
        match.total += entry.confidence;
        if (entry.trackCrcs[static_cast<std::size_t>(position - 1)] == ours)
            match.confidence += entry.confidence;
    }
    return match;
}

}  // namespace rondalin
