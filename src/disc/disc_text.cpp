// SPDX-License-Identifier: GPL-3.0-or-later
#include "disc/disc_text.h"

#include <optional>

#include <QCoreApplication>
#include <QStringDecoder>

namespace rondalin {

namespace {

std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Text that is UTF-8 read as Latin-1 and encoded again has only characters below 256, and
// those, taken as bytes, are UTF-8 with at least one character beyond ASCII.
QString undoDoubleEncoding(const QString &text)
{
    bool beyondAscii = false;
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return text;
        beyondAscii = beyondAscii || c.unicode() > 0x7f;
    }
    if (!beyondAscii)
        return text;
    const QByteArray bytes = text.toLatin1();
    return decodeUtf8(bytes).value_or(text);
}

// The embeddings, overrides and isolates: a field holding one could reverse or reorder what is
// shown around it (the rest of a tooltip, a screen reader's description). Right-to-left letters
// are still shown right to left without them.
bool isDirectionControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

}  // namespace

bool DiscText::isEmpty() const
{
    if (!title.isEmpty() || !performer.isEmpty())
        return false;
    for (const TrackText &track : tracks) {
        if (!track.title.isEmpty() || !track.performer.isEmpty())
            return false;
    }
    return true;
}

TrackNames trackNames(const DiscText *text, int track)
{
    TrackNames names;
    const TrackText *own = nullptr;
    if (text) {
        if (track >= 1 && static_cast<std::size_t>(track) <= text->tracks.size())
            own = &text->tracks[static_cast<std::size_t>(track - 1)];
        names.album = text->title;
        names.performer = text->performer;
    }
    if (own && !own->performer.isEmpty())
        names.performer = own->performer;
    names.title = own && !own->title.isEmpty()
        ? own->title
        : QCoreApplication::translate("DiscText", "Track %1", "the title of a track the disc names none for").arg(track);
    return names;
}

QString trackTitle(const DiscText *text, int track)
{
    return trackNames(text, track).title;
}

QString tidyDiscText(std::string_view raw)
{
    const QByteArrayView bytes(raw.data(), static_cast<qsizetype>(raw.size()));
    QString text = decodeUtf8(bytes).value_or(QString::fromLatin1(bytes));
    return tidyText(undoDoubleEncoding(text));
}

QString tidyText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (isDirectionControl(c))
            continue;
        if (c.category() == QChar::Other_Control)
            shown += QLatin1Char(' ');
        else
            shown += c;
    }
    shown = shown.simplified();
    if (shown.size() > kMaxDiscTextLength) {
        qsizetype cut = kMaxDiscTextLength;
        // Never leave half of a character that takes two UTF-16 units.
        if (shown[cut - 1].isHighSurrogate())
            --cut;
        shown.truncate(cut);
        shown = shown.trimmed();
    }
    return shown;
}

}  // namespace rondalin
