// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QProcess>
#include <QTemporaryDir>

#include "device/drives/cdio_drive.h"
#include "disc_image_writer.h"

using namespace rondalin;
namespace fs = std::filesystem;

namespace {

struct TitledImage : ::testing::Test {
    QTemporaryDir dir;

    std::unique_ptr<CdDrive> open(const DiscImageLayout &disc, const CueDiscText &text)
    {
        const fs::path cue = fs::path(dir.path().toStdString()) / "disc.cue";
        EXPECT_TRUE(writeDiscImage(cue, disc, text));
        return CdioDrive::open(QString::fromStdString(cue.string()));
    }

    static DiscImageLayout threeTracks()
    {
        DiscImageLayout disc;
        disc.tracks.assign(3, TrackLayout{75, false});
        return disc;
    }
};

TEST_F(TitledImage, ReadsTheDiscsAndEachTracksTitleAndPerformer)
{
    CueDiscText text;
    text.disc = {"Tones", "The Band"};
    // UTF-8 in the sheet, as an editor writes it today; a Latin-1 byte, as older tools do.
    text.tracks = {{"First Light", "Alice"}, {"Caf\xc3\xa9 \xe6\x97\xa5", ""}, {"", ""}};
    const auto drive = open(threeTracks(), text);
    ASSERT_NE(drive, nullptr);

    const auto read = drive->readText();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->title, "Tones");
    EXPECT_EQ(read->performer, "The Band");
    ASSERT_EQ(read->tracks.size(), 3u);
    EXPECT_EQ(read->tracks[0].title, "First Light");
    EXPECT_EQ(read->tracks[0].performer, "Alice");
    EXPECT_EQ(read->tracks[1].title, QStringLiteral("Caf\u00e9 \u65e5"));
    EXPECT_TRUE(read->tracks[1].performer.isEmpty());
    EXPECT_TRUE(read->tracks[2].title.isEmpty());
    // Track numbers count from 1, so 3 is tracks[2], whose title is empty, and the fallback name
    // is used.
    EXPECT_EQ(trackTitle(&*read, 3), "Track 3");
    // The table of contents is the same with or without titles.
    ASSERT_TRUE(drive->readToc().has_value());
    EXPECT_EQ(drive->readToc()->tracks.size(), 3u);
}

TEST_F(TitledImage, Latin1BytesInTheSheetReadAsLatin1)
{
    CueDiscText text;
    // 0xE9 would begin a three-byte UTF-8 sequence, but nothing follows it, so the sheet is not
    // valid UTF-8. Text for one track on a disc of three is accepted.
    text.tracks = {{"Caf\xe9", ""}};
    const auto drive = open(threeTracks(), text);
    ASSERT_NE(drive, nullptr);
    const auto read = drive->readText();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->tracks[0].title, QStringLiteral("Caf\u00e9"));
    EXPECT_TRUE(read->title.isEmpty());
}

TEST_F(TitledImage, AnImageWithoutTitlesHasNoText)
{
    const auto drive = open(threeTracks(), {});
    ASSERT_NE(drive, nullptr);
    EXPECT_FALSE(drive->readText().has_value());
}

TEST_F(TitledImage, ALongTitleIsCut)
{
    CueDiscText text;
    // This shows a cut only while kMaxDiscTextLength is below 300.
    text.disc.title = std::string(300, 'x');
    const auto drive = open(threeTracks(), text);
    ASSERT_NE(drive, nullptr);
    const auto read = drive->readText();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->title.size(), kMaxDiscTextLength);
}

TEST(CueText, WhatASheetCannotCarryIsRefused)
{
    QTemporaryDir dir;
    const fs::path cue = fs::path(dir.path().toStdString()) / "disc.cue";
    DiscImageLayout disc;
    disc.tracks.assign(2, TrackLayout{75, false});
    CueDiscText quoted;
    quoted.disc.title = "say \"hi\"";
    EXPECT_FALSE(writeDiscImage(cue, disc, quoted));
    CueDiscText broken;
    broken.tracks = {{"a\nb", ""}};
    EXPECT_FALSE(writeDiscImage(cue, disc, broken));
    CueDiscText tooMany;
    tooMany.tracks.assign(3, CueText{"t", ""});
    EXPECT_FALSE(writeDiscImage(cue, disc, tooMany));
}

TEST(MakeDiscImageText, TitledWritesToneNamesTheDriveReads)
{
    QTemporaryDir dir;
    const QString cue = dir.filePath(QStringLiteral("tones.cue"));
    QProcess tool;
    // The path macro must expand to a string literal for QStringLiteral to take it. The arguments
    // ask for a tone track and then a data track, which is why track 2 is expected to be called
    // Data.
    tool.start(QStringLiteral(RONDALIN_MAKE_DISC_IMAGE), {cue, QStringLiteral("--titled"), QStringLiteral("0:02"),
                                                          QStringLiteral("data:0:01")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    const auto drive = CdioDrive::open(cue);
    ASSERT_NE(drive, nullptr);
    const auto text = drive->readText();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->title, "Tones");
    EXPECT_EQ(trackTitle(&*text, 1), QStringLiteral("Tone of %1 Hz").arg(static_cast<int>(toneFrequency(1))));
    EXPECT_EQ(trackTitle(&*text, 2), "Data");
}

}  // namespace
