// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "device/drives/cue_sheet.h"
#include "device/drives/toc_sheet.h"

using namespace rondalin;

namespace {

// Reduces a sheet to its track starts, so that one comparison checks both their values and how
// many tracks there are.
std::vector<std::int32_t> starts(const CueSheet &sheet)
{
    std::vector<std::int32_t> result;
    for (const CueTrack &track : sheet.tracks)
        result.push_back(track.start);
    return result;
}

// A valid first line for the cue tests, whose bodies then begin at TRACK.
const std::string kFile = "FILE \"disc.bin\" BINARY\n";

}  // namespace

TEST(CueSheet, TakesWhatRealSheetsHoldAndReadsTheStarts)
{
    // The byte-order mark, the CRLF line ends and the REM, CATALOG, PERFORMER and FLAGS lines must
    // not stop the parse. MOTOROLA is what sets bigEndian.
    const auto sheet = CueSheet::parse("\xEF\xBB\xBFREM COMMENT \"ripped\"\r\nCATALOG 0000000000000\r\n"
                                       "PERFORMER \"Someone\"\r\nFILE \"disc.bin\" MOTOROLA\r\n"
                                       "  TRACK 01 AUDIO\r\n    FLAGS DCP\r\n    INDEX 01 00:00:00\r\n"
                                       "  TRACK 02 MODE1/2352\r\n    PREGAP 00:02:00\r\n    INDEX 00 01:02:03\r\n"
                                       "    INDEX 01 01:04:03\r\n    INDEX 02 01:10:00\r\n",
                                       "/images");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->file, "/images/disc.bin");
    EXPECT_TRUE(sheet->bigEndian);
    // INDEX 01 alone sets the start: 01:04:03 is 64 seconds and 3 frames, 64 * 75 + 3 = 4803. The
    // PREGAP and indexes 00 and 02 leave it as it is.
    EXPECT_EQ(starts(*sheet), (std::vector<std::int32_t>{0, (64 * 75) + 3}));
    EXPECT_EQ(sheet->tracks[1].mode, CueTrackMode::Mode1Raw);
}

TEST(CueSheet, TurnsAwayWhatLibcdioCannotTakeOrWouldMisread)
{
    const char *const kCases[] = {
        "  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n",                                              // first is not 1
        "  TRACK 00 AUDIO\n    INDEX 01 00:00:00\n",                                              // track 0
        "  TRACK 1 AUDIO\n    INDEX 01 00:00:00\n  TRACK 3 AUDIO\n    INDEX 01 00:01:00\n",       // a gap
        "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 01 AUDIO\n    INDEX 01 00:01:00\n",     // twice
        "  TRACK 100 AUDIO\n    INDEX 01 00:00:00\n",                                             // 3 digits
        "  TRACK 01 AUDIO\n    INDEX 01 00:60:00\n",                                              // seconds
        "  TRACK 01 AUDIO\n    INDEX 01 00:00:75\n",                                              // frames
        "  TRACK 01 AUDIO\n    INDEX 01 100:00:00\n",                                             // minutes
        "  TRACK 01 AUDIO\n    INDEX 01 00:00:0\n",                                               // one digit
        "  TRACK 01 AUDIO\n    INDEX 01 -0:00:00\n",                                              // sign
        "  TRACK 01 AUDIO\n    INDEX 100 00:00:00\n",                                             // index number
        "  TRACK 01 AUDIO\n    INDEX 02 00:00:00\n",                                              // no INDEX 01
        "  TRACK 01 AUDIO\n    INDEX 00 00:00:00\n    INDEX 02 00:00:01\n",                       // skips 01
        "  TRACK 01 AUDIO\n",                                                                     // no index
        "  TRACK 01 AUDIO\n    INDEX 01 00:01:00\n  TRACK 02 AUDIO\n    INDEX 01 00:01:00\n",     // same start
        ("  TRACK 01 AUDIO\n    INDEX 01 00:02:00\n  TRACK 02 AUDIO\n    INDEX 00 00:01:00\n"
         "    INDEX 01 00:03:00\n"),                                                              // back in time
        "  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n",                                         // cooked sectors
        "  TRACK 01 AUDIO extra\n    INDEX 01 00:00:00\n",                                        // trailing word
        "  TRACK 01 AUDIO\n    INDEX 01 00:00:00 extra\n",
        "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\nFILE \"other.aiff\" AIFF\n",                   // a kind not read
        "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\nBOGUS keyword\n",                               // unknown line
    };
    for (const char *body : kCases) {
        EXPECT_FALSE(CueSheet::parse(kFile + body, "/")) << body;
    }
    constexpr char kNotText[] = "TRACK 01 AUDIO\nINDEX 01 00:00:00\n\0";
    EXPECT_FALSE(CueSheet::parse(kFile + std::string(kNotText, sizeof kNotText), "/"));
    // A WAVE is read by its header, so it is libcdio's no more.
    EXPECT_TRUE(CueSheet::parse("FILE \"disc.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n", "/")->readsItsOwnFiles());
    EXPECT_FALSE(CueSheet::parse("  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n", "/"));

    std::string hundred = kFile;
    for (int i = 1; i <= 100; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "TRACK %02d AUDIO\nINDEX 01 00:%02d:%02d\n", i % 100, i / 75, i % 75);
        hundred += line;
    }
    EXPECT_FALSE(CueSheet::parse(hundred, "/"));
}

TEST(CueSheet, BinMustHoldTheStartOfEveryTrack)
{
    const auto sheet = CueSheet::parse(kFile + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n", "/");
    ASSERT_TRUE(sheet);
    // Track 2 starts at sector 75, so the bin must hold sectors 0 to 75, which is 76 * 2352 =
    // 178752 bytes. A bin of 75 sectors ends just where that track begins, and one byte short of
    // 76 is still refused.
    EXPECT_FALSE(sheet->fitsBin(75 * 2352));
    EXPECT_FALSE(sheet->fitsBin(76 * 2352 - 1));
    EXPECT_TRUE(sheet->fitsBin(76 * 2352));
    // A bin can also be too long. The 64-bit operand keeps the product from being worked out in
    // int.
    EXPECT_FALSE(sheet->fitsBin(std::int64_t{kMaxDiscSectors + 1} * 2352));
}

TEST(CueSheet, CanonicalTextNamesTheGivenBinAndEveryStart)
{
    // 99:59:74 is the last time that two-digit minutes can spell, sector 449999, and it must come
    // back unchanged. The TITLE and INDEX 00 lines are dropped from the canonical text.
    const auto sheet = CueSheet::parse(kFile + "TRACK 01 AUDIO\nTITLE \"x\"\nINDEX 01 00:00:00\n"
                                               "TRACK 02 MODE2/2352\nINDEX 00 02:00:00\nINDEX 01 99:59:74\n",
                                       "/");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->canonicalText("/private/image.bin"),
              "FILE \"/private/image.bin\" BINARY\n"
              "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
              "  TRACK 02 MODE2/2352\n    INDEX 01 99:59:74\n");
}

TEST(TocSheet, ReadsWhatCdrdaoWritesAsACueSheet)
{
    // The title holds escaped quotes and braces inside a string, which must neither end the string
    // nor count as blocks. Track 1 is 02:00:00 long, 9000 sectors, so track 2's data begins there.
    // Its 300 sectors end at 9300, which is 02:04:00, where track 3 must begin. The INDEX line
    // does not move track 2's start.
    const auto sheet = cueSheetFromToc("// written by cdrdao\nCD_DA\nCATALOG \"0000000000000\"\n"
                                       "CD_TEXT {\n  LANGUAGE_MAP {\n    0 : EN\n  }\n  LANGUAGE 0 {\n"
                                       "    TITLE \"A \\\"quoted\\\" {title}\"\n  }\n}\n"
                                       "TRACK AUDIO\nNO COPY\nNO PRE_EMPHASIS\nTWO_CHANNEL_AUDIO\nISRC \"ABCDE1234567\"\n"
                                       "FILE \"data.bin\" 0 02:00:00\n"
                                       "TRACK AUDIO\nAUDIOFILE \"data.bin\" 02:00:00 176400\nSTART 00:02:00\nINDEX 00:03:00\n"
                                       "TRACK MODE1_RAW\nFILE \"data.bin\" 02:04:00\n",
                                       "/images");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->file, "/images/data.bin");
    EXPECT_FALSE(sheet->bigEndian);
    // 176400 samples are 300 sectors; START moves the second track's beginning 150 sectors in.
    EXPECT_EQ(starts(*sheet), (std::vector<std::int32_t>{0, 9150, 9300}));
    EXPECT_EQ(sheet->tracks[2].mode, CueTrackMode::Mode1Raw);
}

TEST(TocSheet, TurnsAwayWhatItDoesNotKnowOrCannotHonour)
{
    const std::string kTrack = "TRACK AUDIO\nFILE \"a.bin\" 0 00:01:00\n";
    const std::string kCases[] = {
        "CD_DA\n",                                                             // no tracks
        "",                                                                    // nothing
        "TRACK MODE1\nDATAFILE \"a.bin\"\n",                                   // cooked data
        "TRACK AUDIO\nFILE \"a.bin\" 0 0\n",                                   // starts where it ends
        kTrack + "TRACK AUDIO\nFILE \"a.bin\" 00:02:00\n",                     // not right after
        "TRACK AUDIO\nFILE \"a.bin\" 0\nTRACK AUDIO\nFILE \"a.bin\" 00:01:00\n",  // length unknown
        kTrack + "TRACK AUDIO\nFILE \"b.bin\" 00:01:00\n",                     // a second file
        "TRACK AUDIO\nFILE \"a.bin\" 100\n",                                   // not whole sectors
        "TRACK AUDIO\nFILE \"a.bin\" 0 00:01:00\nSTART 00:01:00\n",            // starts past its end
        "TRACK AUDIO\nFILE \"a.bin\" 0 00:01:00\nSTART\n",                     // START without a time
        "TRACK AUDIO\nSTART 00:00:10\nFILE \"a.bin\" 0\n",                     // START before the file
        "TRACK AUDIO\nFILE \"a.bin\" #100 0\n",                                // byte offset within a sector
        "TRACK AUDIO\nSILENCE\nFILE \"a.bin\" 0\n",                            // silence without a length
        "TRACK AUDIO\nFILE \"a.bin\" 0 00:01:00\nCD_TEXT { LANGUAGE 0 { TITLE } }\n",  // an item without its value
        "TRACK AUDIO\nFILE \"a.bin 0\n",                                       // unclosed string
        "CD_TEXT {\n{\n}\nTRACK AUDIO\nFILE \"a.bin\" 0\n",                    // unbalanced block
        "CD_TEXT {{{{{{{{{}}}}}}}}}\nTRACK AUDIO\nFILE \"a.bin\" 0\n",         // too deep
        kTrack + "CD_DA\n",                                                    // header after a track
        "TRACK AUDIO RW\nFILE \"a.bin\" 0\n",                                  // sub-channel data
        "TRACK AUDIO\nFILE \"\" 0\n",                                          // no name
        "TRACK AUDIO\nFILE \"a\\\\b.bin\" 0\n",                                // escapes in the name
        "TRACK AUDIO\nFILE \"a.bin\" 00:60:00\n",                              // out of range
        "TRACK AUDIO\nFILE \"a.bin\" 99999999999\n",
        "TRACK AUDIO\n",                                                       // no file
        std::string("TRACK AUDIO\nFILE \"a.bin\" 0\n\0", 28),                  // not text
    };
    for (const std::string &text : kCases)
        EXPECT_FALSE(cueSheetFromToc(text, "/")) << text;

    std::string hundred;
    for (int i = 0; i < 100; ++i)
        hundred += "TRACK AUDIO\nFILE \"a.bin\" " + std::to_string(i * 588) + " 588\n";
    EXPECT_FALSE(cueSheetFromToc(hundred, "/"));
    hundred.resize(hundred.rfind("TRACK"));
    EXPECT_TRUE(cueSheetFromToc(hundred, "/"));
}
