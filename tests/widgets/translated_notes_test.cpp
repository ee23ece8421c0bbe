// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include <QCoreApplication>
#include <QWidget>

#include "app/translations.h"
#include "disc/reason.h"
#include "titles/lookup_status.h"
#include "widgets/fonts.h"
#include "widgets/layout.h"
#include "widgets/status_bar.h"
#include "widgets/twips.h"

namespace rondalin {
namespace {

// The notes that can stand beside each translated status text: with "No disk" why there is no
// disc to list, with "Stop" what hinders a disc's play or its titles; the sound server's beside
// both. (Beside the running status line, the same in every language, the word gives way in
// English as in any other.)
struct Beside {
    QString text;
    std::vector<ReasonWords> notes;
};

std::vector<Beside> notesBesideEachText()
{
    const auto player = [](ReasonKind kind) { return reasonWords(reasonAbout(kind, QStringLiteral("/dev/sr0"))); };
    std::vector<ReasonWords> noDisc;
    for (ReasonKind kind : {ReasonKind::NoDrive, ReasonKind::NoPermission, ReasonKind::TrayOpen, ReasonKind::NoDisc,
                            ReasonKind::DataDisc, ReasonKind::ImageRefused, ReasonKind::NotReady,
                            ReasonKind::NoSoundServer, ReasonKind::SoundServerBack})
        noDisc.push_back(player(kind));
    std::vector<ReasonWords> aDisc;
    for (ReasonKind kind : {ReasonKind::ReadFailing, ReasonKind::NoSoundServer, ReasonKind::SoundServerBack})
        aDisc.push_back(player(kind));
    for (int status = static_cast<int>(LookupStatus::LookingUp); status <= static_cast<int>(LookupStatus::BadAnswer);
         ++status)
        aDisc.push_back(lookupWords(static_cast<LookupStatus>(status)));
    return {{StatusBar::tr("No disk"), noDisc}, {StatusBar::tr("Stop"), aDisc}};
}

// What the bar shows of a note's word beside a status text: the whole word when its place is as
// wide as beside no text at all.
struct Shown {
    QString text;
    QString mark;
    bool whole = false;
};

std::vector<Shown> shownBesideEachText(StatusBar &bar)
{
    std::vector<Shown> shown;
    for (const Beside &beside : notesBesideEachText()) {
        for (const ReasonWords &note : beside.notes) {
            bar.setNote(StatusBar::NoteFrom::Player, note.mark, note.sentence, note.trouble);
            bar.setPanelText(1, QString());
            const int room = bar.noteRect().width();
            bar.setPanelText(1, beside.text);
            shown.push_back({beside.text, note.mark, bar.noteRect().width() == room});
        }
    }
    return shown;
}

class TranslatedNotes : public ::testing::TestWithParam<const char *> {};

// The marks beside the status text are short in every language: each one that stands whole in
// English beside "No disk" or "Stop" stands whole beside their translation too, in the window's
// design width.
TEST_P(TranslatedNotes, StandWholeWhereTheEnglishDoes)
{
    QWidget window;
    window.setFont(gothicFont(9));
    const int width = twipsToPixels(kClientWidth, window.logicalDpiX());
    const int height = twipsToPixels(kStatusBarHeight, window.logicalDpiY());
    window.resize(width, height);
    StatusBar bar(&window);
    bar.setGeometry(0, 0, width, height);

    const auto english = shownBesideEachText(bar);
    const auto translator = playerTranslator(QLocale(QString::fromLatin1(GetParam())));
    ASSERT_NE(translator, nullptr);
    ASSERT_TRUE(QCoreApplication::installTranslator(translator.get()));
    const auto translated = shownBesideEachText(bar);
    QCoreApplication::removeTranslator(translator.get());

    ASSERT_EQ(english.size(), translated.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
        if (!english[i].whole)
            continue;
        EXPECT_TRUE(translated[i].whole) << "\"" << english[i].mark.toStdString() << "\" as \""
                                         << translated[i].mark.toStdString() << "\" beside \""
                                         << translated[i].text.toStdString() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedNotes, ::testing::Values("de", "fr", "es", "ja"));

}  // namespace
}  // namespace rondalin
