// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "files/ini_text.h"

namespace rondalin {
namespace {

TEST(IniText, ReadsAndSetsOneKeyAndKeepsEveryOtherLine)
{
    struct Case {
        const char *name;
        std::string text;
        std::optional<std::string> read;  // titles/lookUpOnline as the file stands
        std::string afterSet;             // the file once it is set to "false"
    };
    const Case cases[] = {
        {"an empty file", "", std::nullopt, "[titles]\nlookUpOnline=false\n"},
        {"as QSettings writes it", "[titles]\nlookUpOnline=true\n", "true", "[titles]\nlookUpOnline=false\n"},
        {"blanks, quotes and a carriage return", "[ titles ]\r\n  lookUpOnline = \"true\" \r\n", "true",
         "[ titles ]\r\nlookUpOnline=false\n"},
        {"another section's key of that name", "[other]\nlookUpOnline=true\n", std::nullopt,
         "[other]\nlookUpOnline=true\n\n[titles]\nlookUpOnline=false\n"},
        {"a key added after the section's last line",
         "[titles]\nfont=big\n\n[other]\nx=1", std::nullopt, "[titles]\nfont=big\nlookUpOnline=false\n\n[other]\nx=1\n"},
        {"the last one counts, every one is set", "[titles]\nlookUpOnline=false\n[titles]\nlookUpOnline=true\n", "true",
         "[titles]\nlookUpOnline=false\n[titles]\nlookUpOnline=false\n"},
        {"comments and a key that only begins alike", "[titles]\n;lookUpOnline=true\nlookUpOnlineToo=true\n",
         std::nullopt, "[titles]\n;lookUpOnline=true\nlookUpOnlineToo=true\nlookUpOnline=false\n"},
        {"a line with no equals sign", "[titles]\nlookUpOnline\n", std::nullopt,
         "[titles]\nlookUpOnline\nlookUpOnline=false\n"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(iniValue(c.text, "titles", "lookUpOnline"), c.read) << c.name;
        const std::string set = withIniValue(c.text, "titles", "lookUpOnline", "false");
        EXPECT_EQ(set, c.afterSet) << c.name;
        EXPECT_EQ(iniValue(set, "titles", "lookUpOnline"), "false") << c.name;
    }
}

}  // namespace
}  // namespace rondalin
