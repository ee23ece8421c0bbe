// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "keep/file_names.h"

namespace rondalin {
namespace {

struct NameCase {
    const char *text;
    const char *name;
};

class NameFitForFiles : public testing::TestWithParam<NameCase> {};

TEST_P(NameFitForFiles, MakesANameEveryFileSystemTakes)
{
    EXPECT_EQ(nameFitForFiles(GetParam().text), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Cases, NameFitForFiles,
                         testing::Values(NameCase{"AC/DC", "AC_DC"}, NameCase{"What? <Live> \"1979\": a|b*c\\d", "What_ _Live_ _1979__ a_b_c_d"},
                                         NameCase{"..hidden", "hidden"}, NameCase{"  spaced \t out  ", "spaced out"},
                                         NameCase{"ends with dots...", "ends with dots"}, NameCase{"", ""},
                                         NameCase{"/", "_"}, NameCase{"bad \xff byte", "bad _ byte"},
                                         NameCase{"ctrl\x01\x7f", "ctrl__"}, NameCase{"Björk – Début", "Björk – Début"}));

TEST(FileNames, PartsAreCappedAtACharactersBoundary)
{
    std::string title;
    for (int i = 0; i < 200; ++i)
        title += "é";  // two bytes each
    const std::string name = trackFileName(7, title);
    EXPECT_LE(name.size(), kMaxNameBytes);
    EXPECT_EQ(name.substr(0, 5), "07 - ");
    EXPECT_EQ(name.substr(name.size() - 5), ".flac");
    const std::string numbered = numberedName(name, 12);
    EXPECT_LE(numbered.size(), kMaxNameBytes);
    EXPECT_EQ(numbered.substr(numbered.size() - 10), " (12).flac");
    // Every cut fell between whole characters.
    for (const std::string &text : {name, numbered})
        EXPECT_EQ(nameFitForFiles(text), text);
}

TEST(FileNames, UnknownPartsAreLeftOut)
{
    EXPECT_EQ(albumFolderName("Artist", "Album", "1999"), "Artist - Album (1999)");
    EXPECT_EQ(albumFolderName("", "Album", ""), "Album");
    EXPECT_EQ(albumFolderName("", "", ""), "Unknown album");
    EXPECT_EQ(trackFileName(3, ""), "03 - Track 03.flac");
    EXPECT_EQ(trackFileName(3, "..."), "03 - Track 03.flac");
    EXPECT_EQ(numberedName("01 - A.flac", 1), "01 - A.flac");
    EXPECT_EQ(numberedName("01 - A.flac", 2), "01 - A (2).flac");
}

}  // namespace
}  // namespace rondalin
