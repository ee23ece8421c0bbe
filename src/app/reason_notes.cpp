// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/reason_notes.h"

#include <QObject>

#include "device/cd_audio_device.h"
#include "disc/plain_text.h"
#include "titles/online_titles.h"
#include "widgets/status_bar.h"

namespace rondalin {

namespace {

void printReason(const QString &sentence)
{
    if (sentence.isEmpty())
        return;
    const QByteArray line = reasonLine(sentence).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

}  // namespace

QString reasonLine(const QString &sentence)
{
    return QStringLiteral("rondalin: ") + plainText(sentence);
}

void showReasons(StatusBar &bar, CdAudioDevice &device, OnlineTitles &titles, QObject *context)
{
    const auto showPlayer = [&bar](const PlayerReason &reason) {
        const ReasonWords words = reasonWords(reason);
        bar.setNote(StatusBar::NoteFrom::Player, words.mark, words.sentence, words.trouble);
        printReason(words.sentence);
    };
    const auto showLookup = [&bar](LookupStatus status) {
        const ReasonWords words = lookupWords(status);
        bar.setNote(StatusBar::NoteFrom::Titles, words.mark, words.sentence, words.trouble);
        printReason(words.sentence);
    };
    // A choice that could not be saved: the next start would do otherwise, which the user is told.
    const auto showUnsaved = [&bar, &titles] {
        const std::optional<bool> unsaved = titles.unsavedChoice();
        const ReasonWords words = unsaved ? unsavedChoiceWords(*unsaved) : ReasonWords{};
        bar.setNote(StatusBar::NoteFrom::Settings, words.mark, words.sentence, words.trouble);
        printReason(words.sentence);
    };
    QObject::connect(&device, &CdAudioDevice::reasonChanged, context, showPlayer);
    QObject::connect(&titles, &OnlineTitles::unsavedChoiceChanged, context, showUnsaved);
    QObject::connect(&titles, &OnlineTitles::statusChanged, context, showLookup);
}

}  // namespace rondalin
