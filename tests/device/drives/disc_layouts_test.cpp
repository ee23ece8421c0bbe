// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QLocale>
#include <QTemporaryDir>

#include "device/drives/cdio_drive.h"
#include "disc_image_writer.h"
#include "drive_reads.h"
#include "support/fake_cdrom_fixture.h"

// Discs as people have them, each a row: what the player lists (tracks, lengths, audio or
// data, titles) for enhanced CDs and CD-TEXT in several languages on the simulated drive, and
// for cue sheets and cdrdao toc files named and written as rippers and burners write them.

namespace rondalin {
namespace {

using rondalin::testing::readSectors;
using rondalin::testing::sectors;
namespace fs = std::filesystem;

// What one listed track should be: its length in sectors, audio or data, and its title.
struct Listed {
    std::int32_t length;
    bool audio = true;
    const char *title = nullptr;  // null: not looked at
};

// The length of each listed track, as the device takes it from the table.
std::vector<std::int32_t> lengthsOf(const TableOfContents &toc)
{
    std::vector<std::int32_t> lengths;
    for (std::size_t i = 0; i < toc.tracks.size(); ++i)
        lengths.push_back(trackEndLsn(toc, i) - toc.tracks[i].startLsn);
    return lengths;
}

void expectListed(CdDrive &drive, const std::vector<Listed> &expected)
{
    const auto toc = drive.readToc();
    ASSERT_TRUE(toc);
    ASSERT_EQ(toc->tracks.size(), expected.size());
    const auto lengths = lengthsOf(*toc);
    const auto text = drive.readText();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lengths[i], expected[i].length) << "track " << i + 1;
        EXPECT_EQ(toc->tracks[i].isAudio, expected[i].audio) << "track " << i + 1;
        if (expected[i].title) {
            EXPECT_EQ(trackTitle(text ? &*text : nullptr, static_cast<int>(i + 1)), QString::fromUtf8(expected[i].title))
                << "track " << i + 1;
        }
    }
}

// The user's language for the length of a test.
class LocaleScope {
public:
    explicit LocaleScope(QLocale::Language language) { QLocale::setDefault(QLocale(language)); }
    ~LocaleScope() { QLocale::setDefault(m_before); }

private:
    QLocale m_before;
};

// "テスト" ("test") and "日本" ("Japan") as MS-JIS (Shift_JIS) bytes.
const std::string kTesutoJis = "\x83\x65\x83\x58\x83\x67";
const std::string kNihonJis = "\x93\xfa\x96\x7b";

// ---- On the simulated drive ----

struct DriveLayout {
    const char *name;
    DiscImageLayout disc;
    std::vector<CdTextBlockLayout> text;  // the lead-in's CD-TEXT, block by block
    QLocale::Language language = QLocale::English;
    std::vector<Listed> listed;
};

void PrintTo(const DriveLayout &layout, std::ostream *out)
{
    *out << layout.name;
}

class FakeCdromLayouts : public test::FakeCdromTest, public ::testing::WithParamInterface<DriveLayout> {};

TEST_P(FakeCdromLayouts, ListsEveryTrackAsItsMakerMadeIt)
{
    const DriveLayout &layout = GetParam();
    const fs::path cue = writeDisc("disc", layout.disc);
    if (!layout.text.empty()) {
        const fs::path folder = cue.parent_path();
        std::ofstream packs(folder / "disc.cdt", std::ios::binary);
        const auto bytes = cdTextPacks(layout.text, static_cast<int>(layout.disc.tracks.size()));
        packs.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ifstream in(cue);
        const std::string sheet((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(cue) << "CDTEXTFILE \"disc.cdt\"\n" << sheet;
    }
    m_control->addDrive("/dev/sr6");
    m_control->insert("/dev/sr6", cue);
    const LocaleScope locale(layout.language);
    const auto drive = CdioDrive::open(QStringLiteral("/dev/sr6"));
    ASSERT_TRUE(drive);
    expectListed(*drive, layout.listed);
}

DiscImageLayout enhancedCd()
{
    DiscImageLayout disc;
    disc.tracks = {{sectors(0, 4)}, {sectors(0, 3)}, {sectors(0, 5)}, {sectors(0, 3), true, false, true}};
    return disc;
}

DiscImageLayout threeTracks()
{
    DiscImageLayout disc;
    disc.tracks.assign(3, TrackLayout{sectors(0, 1)});
    return disc;
}

const CdTextBlockLayout kEnglish{0x00, 0x09, {"Tones", "One", "", "Three"}, {}};
const CdTextBlockLayout kGerman{0x00, 0x08, {"T\xf6" "ne", "Eins", "", "Drei"}, {}};
const CdTextBlockLayout kJapanese{0x80, 0x69, {kNihonJis, kTesutoJis, "", kNihonJis}, {}};

INSTANTIATE_TEST_SUITE_P(
    Discs, FakeCdromLayouts,
    ::testing::Values(
        // The audio ends at the first session's lead-out, not 11400 sectors on at the data.
        DriveLayout{"EnhancedCd", enhancedCd(), {}, QLocale::English,
                    {{sectors(0, 4)}, {sectors(0, 3)}, {sectors(0, 5)}, {sectors(0, 3), false}}},
        DriveLayout{"JapaneseBlockBeforeEnglishReadInJapanese", threeTracks(), {kJapanese, kEnglish}, QLocale::Japanese,
                    {{75, true, "テスト"}, {75, true, "Track 2"}, {75, true, "日本"}}},
        DriveLayout{"JapaneseBlockBeforeEnglishReadInEnglish", threeTracks(), {kJapanese, kEnglish}, QLocale::English,
                    {{75, true, "One"}, {75, true, "Track 2"}, {75, true, "Three"}}},
        // No block in the user's language: the first.
        DriveLayout{"EmptyTitleKeepsItsPlace", threeTracks(), {kEnglish, kGerman, kJapanese}, QLocale::French,
                    {{75, true, "One"}, {75, true, "Track 2"}, {75, true, "Three"}}},
        // Burned from UTF-8 text into a block that says ISO 8859-1, as many programs do.
        DriveLayout{"Utf8InALatin1Block", threeTracks(), {{0x00, 0x09, {"", "Caf\xc3\xa9", "D\xe9j\xe0", "\t"}, {}}},
                    QLocale::English, {{75, true, "Café"}, {75, true, "Déjà"}, {75, true, "Déjà"}}},
        DriveLayout{"GermanBlockForAGermanUser", threeTracks(), {kEnglish, kGerman, kJapanese}, QLocale::German,
                    {{75, true, "Eins"}, {75, true, "Track 2"}, {75, true, "Drei"}}}),
    [](const ::testing::TestParamInfo<DriveLayout> &info) { return std::string(info.param.name); });

// ---- Disc images and toc files ----

// Writes `bytes` at `folder`/`name`.
void writeFile(const fs::path &folder, const std::string &name, const std::vector<unsigned char> &bytes)
{
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const fs::path &folder, const std::string &name, const std::string &text)
{
    std::ofstream(folder / name, std::ios::binary) << text;
}

// The tracks' sectors one after the other, as one bin.
std::vector<unsigned char> binOf(const std::vector<TrackLayout> &tracks)
{
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto track = trackBytes(tracks[i], static_cast<int>(i + 1));
        bytes.insert(bytes.end(), track.begin(), track.end());
    }
    return bytes;
}

struct ImageLayout {
    const char *name;
    // Writes the layout's files into the folder and gives the file the user opens.
    std::function<std::string(const fs::path &folder)> write;
    std::vector<Listed> listed;
};

void PrintTo(const ImageLayout &layout, std::ostream *out)
{
    *out << layout.name;
}

class DiscLayouts : public ::testing::TestWithParam<ImageLayout> {};

TEST_P(DiscLayouts, ListsEveryTrackAsItsMakerMadeIt)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const std::string designation = GetParam().write(folder);
    const auto drive = CdioDrive::open(QString::fromStdString((folder / designation).string()));
    ASSERT_TRUE(drive) << "refused: " << static_cast<int>(CdioDrive::whyNotOpened(QString::fromStdString((folder / designation).string())).check);
    expectListed(*drive, GetParam().listed);
    // Every audio track reads back as the tone it was written with.
    const auto toc = drive->readToc();
    for (std::size_t i = 0; i < toc->tracks.size(); ++i) {
        if (!toc->tracks[i].isAudio)
            continue;
        const auto pcm = readSectors(*drive, toc->tracks[i].startLsn, 1);
        ASSERT_TRUE(pcm) << "track " << i + 1;
        const auto expected = trackBytes({1}, toc->tracks[i].number);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), reinterpret_cast<const unsigned char *>(pcm->data())))
            << "track " << i + 1;
    }
}

const std::vector<TrackLayout> kTwoTones = {{sectors(0, 2)}, {sectors(0, 1)}};
const std::vector<Listed> kTwoTonesListed = {{sectors(0, 2)}, {sectors(0, 1)}};

const char *const kTwoTrackSheet = "FILE \"%s\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                   "  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n";

// A cue sheet `cue` whose FILE line names `bin`, holding two tones.
std::function<std::string(const fs::path &)> sheetNaming(std::string cue, std::string bin)
{
    return [cue, bin](const fs::path &folder) {
        writeFile(folder, bin, binOf(kTwoTones));
        char text[256];
        std::snprintf(text, sizeof text, kTwoTrackSheet, bin.c_str());
        writeText(folder, cue, text);
        return cue;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, DiscLayouts,
    ::testing::Values(
        ImageLayout{"CueNamedUnlikeItsBin", sheetNaming("My Disc.cue", "disc.bin"), kTwoTonesListed},
        ImageLayout{"BinWithASpace", sheetNaming("album.cue", "My Disc.bin"), kTwoTonesListed},
        ImageLayout{"BinWithBrackets", sheetNaming("album.cue", "disc(1).bin"), kTwoTonesListed},
        ImageLayout{"BinWithADash", sheetNaming("album.cue", "a-b.bin"), kTwoTonesListed},
        ImageLayout{"BinWithAccents", sheetNaming("album.cue", "D\xc3\xa9" "b\xc3\xbc" "t.bin"), kTwoTonesListed},
        ImageLayout{"LowercaseKeywords",
                    [](const fs::path &folder) {
                        writeFile(folder, "disc.bin", binOf(kTwoTones));
                        writeText(folder, "disc.cue",
                                  "title \"Tones\"\nfile \"disc.bin\" binary\n  track 01 audio\n    title \"One\"\n"
                                  "    flags pre\n    index 01 00:00:00\n  Track 02 Audio\n    Index 01 00:02:00\n");
                        return std::string("disc.cue");
                    },
                    {{sectors(0, 2), true, "One"}, {sectors(0, 1), true, "Track 2"}}}),
    [](const ::testing::TestParamInfo<ImageLayout> &info) { return std::string(info.param.name); });

// A WAVE file's header for `bytes` of samples: `format` (1 PCM), `channels`, `rate`, 16 bits.
std::vector<unsigned char> waveHeader(std::uint32_t bytes, std::uint16_t format = 1, std::uint16_t channels = 2,
                                      std::uint32_t rate = 44100)
{
    std::vector<unsigned char> header;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            header.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    const auto tag = [&](const char *text) { header.insert(header.end(), text, text + 4); };
    tag("RIFF");
    put(36 + 8 + 10 + bytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * 2, 4);
    put(channels * 2u, 2);
    put(16, 2);
    tag("LIST");  // a chunk before the samples, as taggers write one
    put(10, 4);
    header.insert(header.end(), 10, 0);
    tag("data");
    put(bytes, 4);
    return header;
}

// Track `number`'s tone as long as `shape`, `pregap` sectors of silence first and `cut` bytes
// short at its end, as a WAVE file.
std::vector<unsigned char> waveOf(const TrackLayout &shape, int number, std::int32_t pregap = 0, std::size_t cut = 0)
{
    std::vector<unsigned char> samples(static_cast<std::size_t>(pregap) * kBytesPerSector, 0);
    const auto tone = trackBytes(shape, number);
    samples.insert(samples.end(), tone.begin(), tone.end() - static_cast<std::ptrdiff_t>(cut));
    auto file = waveHeader(static_cast<std::uint32_t>(samples.size()));
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

// One file a track, as redump (BINARY) and rippers' "separate files" (WAVE) lay them out: the
// second track's file begins with its 2 s pregap (INDEX 00).
std::function<std::string(const fs::path &)> fileATrack(bool wave, std::size_t cut = 0)
{
    return [wave, cut](const fs::path &folder) {
        std::vector<unsigned char> second(static_cast<std::size_t>(sectors(0, 2)) * kBytesPerSector, 0);
        const auto tone = trackBytes(kTwoTones[1], 2);
        second.insert(second.end(), tone.begin(), tone.end());
        const char *kind = wave ? "WAVE" : "BINARY";
        const std::string first = wave ? "Disc (Track 1).wav" : "Disc (Track 1).bin";
        const std::string other = wave ? "Disc (Track 2).wav" : "Disc (Track 2).bin";
        writeFile(folder, first, wave ? waveOf(kTwoTones[0], 1) : trackBytes(kTwoTones[0], 1));
        writeFile(folder, other, wave ? waveOf(kTwoTones[1], 2, sectors(0, 2), cut) : second);
        writeText(folder, "Disc.cue",
                  "REM GENRE Test\nFILE \"" + first + "\" " + kind + "\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                      + "FILE \"" + other + "\" " + kind + "\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n");
        return std::string("Disc.cue");
    };
}

INSTANTIATE_TEST_SUITE_P(
    FileATrack, DiscLayouts,
    ::testing::Values(
        // The pregap in the second file is the first track's end, as on the disc.
        ImageLayout{"OneBinATrack", fileATrack(false), {{sectors(0, 4)}, {sectors(0, 1)}}},
        ImageLayout{"OneWaveATrack", fileATrack(true), {{sectors(0, 4)}, {sectors(0, 1)}}},
        // A rip need not end on a sector: the last one is made up with silence.
        ImageLayout{"WaveEndingInsideASector", fileATrack(true, 1000), {{sectors(0, 4)}, {sectors(0, 1)}}},
        ImageLayout{"DataBinThenWave",
                    [](const fs::path &folder) {
                        writeFile(folder, "data.bin", trackBytes({sectors(0, 1), true}, 1));
                        writeFile(folder, "two.wav", waveOf(kTwoTones[0], 2));
                        writeText(folder, "mixed.cue",
                                  "FILE \"data.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                                  "FILE \"two.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
                        return std::string("mixed.cue");
                    },
                    {{sectors(0, 1), false}, {sectors(0, 2)}}}),
    [](const ::testing::TestParamInfo<ImageLayout> &info) { return std::string(info.param.name); });

// A WAVE that is not CD audio is refused, saying so; one file a track takes the checks a bin does.
TEST(DiscLayoutRefusals, WhatCannotBePlayedSaysWhy)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const auto samples = trackBytes({sectors(0, 1)}, 1);
    const auto withHeader = [&](std::vector<unsigned char> header) {
        header.insert(header.end(), samples.begin(), samples.end());
        return header;
    };
    const auto size = static_cast<std::uint32_t>(samples.size());
    writeFile(folder, "mono.wav", withHeader(waveHeader(size, 1, 1)));
    writeFile(folder, "48k.wav", withHeader(waveHeader(size, 1, 2, 48000)));
    writeFile(folder, "float.wav", withHeader(waveHeader(size, 3)));
    writeFile(folder, "raw.wav", samples);
    writeFile(folder, "good.wav", withHeader(waveHeader(size)));
    const auto sheet = [&](const std::string &name, const std::string &text) {
        writeText(folder, name, text);
        return QString::fromStdString((folder / name).string());
    };
    const auto wave = [&](const std::string &file) {
        return sheet(file + ".cue", "FILE \"" + file + "\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    };
    struct Case {
        const char *name;
        QString designation;
        ImageCheck check;
    };
    const Case cases[] = {
        {"a mono WAVE", wave("mono.wav"), ImageCheck::WaveNotCdAudio},
        {"a WAVE at 48 kHz", wave("48k.wav"), ImageCheck::WaveNotCdAudio},
        {"a WAVE of floats", wave("float.wav"), ImageCheck::WaveNotCdAudio},
        {"samples without a header", wave("raw.wav"), ImageCheck::WaveNotCdAudio},
        {"a second file missing",
         sheet("missing.cue", "FILE \"good.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                              "FILE \"gone.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n"),
         ImageCheck::BinUnreadable},
        {"a track past its file's end",
         sheet("past.cue", "FILE \"good.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                           "FILE \"good.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n"),
         ImageCheck::BinTooShort},
        {"data in a WAVE", sheet("data.cue", "FILE \"good.wav\" WAVE\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"),
         ImageCheck::SheetMalformed},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(CdioDrive::open(c.designation)) << c.name;
        EXPECT_EQ(CdioDrive::whyNotOpened(c.designation).check, c.check) << c.name;
    }
    EXPECT_TRUE(CdioDrive::open(wave("good.wav")));
}

// A toc file `toc.toc` beside the bin "disc.bin" of `tracks`.
std::function<std::string(const fs::path &)> tocOf(std::vector<TrackLayout> tracks, std::string toc)
{
    return [tracks, toc](const fs::path &folder) {
        writeFile(folder, "disc.bin", binOf(tracks));
        writeText(folder, "toc.toc", toc);
        return std::string("toc.toc");
    };
}

INSTANTIATE_TEST_SUITE_P(
    TocFiles, DiscLayouts,
    ::testing::Values(
        ImageLayout{"CdTextTitlesShown",
                    tocOf(kTwoTones, "CD_DA\nCD_TEXT {\n  LANGUAGE_MAP { 0 : EN }\n  LANGUAGE 0 {\n"
                                     "    TITLE \"Tones\"\n    PERFORMER \"The Band\"\n    SIZE_INFO { 0, 1, 2 }\n  }\n}\n"
                                     "TRACK AUDIO\nCD_TEXT { LANGUAGE 0 { TITLE \"One \\\"live\\\"\" PERFORMER \"Alice\" } }\n"
                                     "FILE \"disc.bin\" 0 00:02:00\n"
                                     "TRACK AUDIO\nCD_TEXT { LANGUAGE 0 { TITLE \"Caf\\351\" } }\nFILE \"disc.bin\" 00:02:00\n"),
                    {{sectors(0, 2), true, "One \"live\""}, {sectors(0, 1), true, "Caf\xc3\xa9"}}},
        // The silence before the first track's data is not in the file and is not played.
        ImageLayout{"SilenceBeforeTheData",
                    tocOf(kTwoTones, "CD_DA\nTRACK AUDIO\nSILENCE 00:02:00\nFILE \"disc.bin\" 0 00:02:00\nSTART 00:02:00\n"
                                     "TRACK AUDIO\nPREGAP 00:01:00\nFILE \"disc.bin\" 00:02:00\n"),
                    kTwoTonesListed},
        // How cdrdao reads a mixed-mode disc into one file: the data track first, the audio at a
        // byte offset after it.
        ImageLayout{"DatafileThenAudio",
                    tocOf({{sectors(0, 1), true}, {sectors(0, 2)}},
                          "CD_ROM\n// Track 1\nTRACK MODE1_RAW\nNO COPY\nDATAFILE \"disc.bin\" 00:01:00 // length in bytes: 176400\n"
                          "ZERO MODE1_RAW 00:02:00\n\n// Track 2\nTRACK AUDIO\nNO COPY\nNO PRE_EMPHASIS\nTWO_CHANNEL_AUDIO\n"
                          "SILENCE 00:02:00\nFILE \"disc.bin\" #176400 0 00:02:00\nSTART 00:02:00\n"),
                    {{sectors(0, 1), false}, {sectors(0, 2)}}},
        ImageLayout{"AudioThenDatafile",
                    tocOf({{sectors(0, 2)}, {sectors(0, 1), true}},
                          "CD_ROM_XA\nTRACK AUDIO\nFILE \"disc.bin\" 0 00:02:00\n"
                          "TRACK MODE2_RAW\nDATAFILE \"disc.bin\" #352800\n"),
                    {{sectors(0, 2)}, {sectors(0, 1), false}}}),
    [](const ::testing::TestParamInfo<ImageLayout> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rondalin
