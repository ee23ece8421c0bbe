// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/translations.h"

namespace rondalin {
namespace {

struct LocaleCase {
    const char *locale;  // as LANG or LANGUAGE would name it
    const char *reload;  // the Reload button's name then; null when the player stays in English
    const char *minutes; // "%n minute(s)" for 2
};

class PlayerTranslator : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(PlayerTranslator, TheLocaleChoosesTheLanguageBuiltIntoTheProgram)
{
    const LocaleCase &c = GetParam();
    const auto translator = playerTranslator(QLocale(QString::fromLatin1(c.locale)));
    if (!c.reload) {
        EXPECT_EQ(translator, nullptr);
        return;
    }
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(translator->translate("rondalin::Toolbar", "Reload"), QString::fromUtf8(c.reload));
    EXPECT_EQ(translator->translate("TrackDescription", "%n minute(s)", nullptr, 2), QString::fromUtf8(c.minutes));
}

INSTANTIATE_TEST_SUITE_P(Locales, PlayerTranslator,
                         ::testing::Values(LocaleCase{"de_DE", "Neu einlesen", "%n Minuten"},
                                           LocaleCase{"de_AT", "Neu einlesen", "%n Minuten"},
                                           LocaleCase{"fr_FR", "Relire le disque", "%n minutes"},
                                           LocaleCase{"fr_CA", "Relire le disque", "%n minutes"},
                                           LocaleCase{"es_ES", "Volver a leer el disco", "%n minutos"},
                                           LocaleCase{"es_MX", "Volver a leer el disco", "%n minutos"},
                                           LocaleCase{"ja_JP", "再読み込み", "%n分"},
                                           // English holds only the plural forms of its own texts.
                                           LocaleCase{"en_US", "", "%n minutes"},
                                           LocaleCase{"C", nullptr, nullptr},
                                           LocaleCase{"pt_BR", nullptr, nullptr}));

TEST(PlayerTranslator, EnglishGivesTheSingularForOne)
{
    const auto english = playerTranslator(QLocale(QLocale::English));
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->translate("TrackDescription", "%n second(s)", nullptr, 1), QStringLiteral("%n second"));
    EXPECT_EQ(english->translate("TrackDescription", "%n second(s)", nullptr, 0), QStringLiteral("%n seconds"));
}

// The scroll bar's own menu comes from Qt's translations, where the system has them.
TEST(QtTranslator, GivesQtsOwnTextsInTheLocalesLanguageWhenInstalled)
{
    const auto german = qtTranslator(QLocale(QStringLiteral("de_DE")));
    if (!german)
        GTEST_SKIP() << "Qt's translations are not installed (package qt6-translations-l10n)";
    EXPECT_EQ(german->translate("QScrollBar", "Scroll here"), QStringLiteral("Hierher scrollen"));
    EXPECT_EQ(qtTranslator(QLocale::c()), nullptr);
}

}  // namespace
}  // namespace rondalin
