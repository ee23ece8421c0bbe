// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "device/drives/cdio_drive.h"
#include "device/drives/designation.h"
#include "device/drives/drive_catalog.h"
#include "disc_image_writer.h"
#include "environment_guard.h"

using namespace rondalin;
using rondalin::testing::EnvironmentGuard;
namespace fs = std::filesystem;

// Whatever bytes name a file come back from the text shown for them unchanged; UTF-8 reads as
// the characters it spells.
TEST(Designation, BytesComeBackAsTheyWere)
{
    struct Case {
        const char *name;
        std::string bytes;
        QString shown;  // empty: not checked, the bytes are not all UTF-8
    };
    // Decoding the malformed entries loosely would lose bytes: C0 AF would become a plain slash,
    // and F4 90 80 80 would stand for U+110000, past the last code point.
    const Case kCases[] = {
        {"ASCII", "/tmp/disc.cue", QStringLiteral("/tmp/disc.cue")},
        {"UTF-8", "/tmp/d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x8E\xB5.cue", QStringLiteral("/tmp/d\u00E9j\u00E0 \u20AC \U0001F3B5.cue")},
        {"a byte-order mark first", "\xEF\xBB\xBF/tmp/a.cue", QStringLiteral("\uFEFF/tmp/a.cue")},
        {"Latin-1", "/tmp/d\xE9j\xE0.cue", {}},
        {"a sequence cut short", "/tmp/\xC3", {}},
        {"an overlong slash", "/tmp/\xC0\xAF.cue", {}},
        {"an encoded surrogate", "/tmp/\xED\xA0\x80.cue", {}},
        {"beyond U+10FFFF", "/tmp/\xF4\x90\x80\x80.cue", {}},
        {"every byte from 0x80 up", [] {
             std::string all;
             // The counter is an int because an unsigned char could not pass 0xFF to end the loop.
             for (int b = 0x80; b <= 0xFF; ++b)
                 all += static_cast<char>(b);
             return all;
         }(), {}},
        {"quotes, a newline and a carriage return", "/tmp/\"a\"\nb\r.cue", QStringLiteral("/tmp/\"a\"\nb\r.cue")},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const QString text = designationFromBytes(QByteArrayView(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())));
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(text, c.shown);
        }
        EXPECT_EQ(designationBytes(text), c.bytes);
    }
    // A surrogate that stands for no byte names nothing.
    EXPECT_FALSE(designationBytes(QString(QChar(0xD800))));
    EXPECT_FALSE(designationBytes(QString(QChar(0xDC41))));
}

// An image whose name is Latin-1, listed in RONDALIN_DRIVES beside others, opens and plays
// from its own bytes.
TEST(Designation, ALatin1NamedImagePlaysThroughTheDrivesVariable)
{
    EnvironmentGuard guard("RONDALIN_DRIVES");
    QTemporaryDir dir;
    const fs::path folder = fs::path(dir.path().toStdString()) / "caf\xE9";
    fs::create_directory(folder);
    const fs::path cue = folder / "d\xE9j\xE0 vu.cue";
    DiscImageLayout disc;
    disc.tracks = {{150, false}, {75, false}};
    ASSERT_TRUE(writeDiscImage(cue, disc));
    qputenv("RONDALIN_DRIVES", QByteArray("/dev/sr9:") + QByteArray::fromStdString(cue.string()) + ":/tmp/other.cue");

    const QStringList drives = listDriveDesignations();
    ASSERT_EQ(drives.size(), 3);
    EXPECT_EQ(drives[0], "/dev/sr9");
    EXPECT_EQ(designationBytes(drives[1]), cue.string());
    const auto drive = CdioDrive::open(drives[1]);
    ASSERT_TRUE(drive);
    const auto toc = drive->readToc();
    ASSERT_TRUE(toc);
    EXPECT_EQ(toc->tracks.size(), 2u);
    std::vector<std::byte> pcm(kBytesPerSector);
    ASSERT_TRUE(drive->readAudio(10, 1, pcm));
    EXPECT_EQ(std::to_integer<int>(pcm[4 * 100]) | std::to_integer<int>(pcm[4 * 100 + 1]) << 8,
              static_cast<std::uint16_t>(toneSample(1, 10 * 588 + 100)));
    fs::remove_all(folder);
}

// A track's address for the desktop: the drive's or image's path as its bytes, percent-encoded
// where a URL would misread them, and the track after '#'.
TEST(Designation, ATracksCddaAddressKeepsThePathsBytes)
{
    struct Case {
        QString designation;
        int track;
        QString address;
    };
    const QString cwd = QDir::currentPath();
    const Case cases[] = {
        {"/dev/sr0", 7, "cdda:///dev/sr0#7"},
        {"/home/me/My Disc #2 (live).cue", 12, "cdda:///home/me/My%20Disc%20%232%20%28live%29.cue#12"},
        {designationFromBytes("/tmp/d\xE9j\xE0.cue"), 1, "cdda:///tmp/d%E9j%E0.cue#1"},
        {QString::fromUtf8("/tmp/\xC3\xA9t\xC3\xA9.cue"), 3, "cdda:///tmp/%C3%A9t%C3%A9.cue#3"},
        {"disc.cue", 2, "cdda://" + QString::fromLatin1(QFile::encodeName(cwd).toPercentEncoding("/")) + "/disc.cue#2"},
        {"/dev/sr0", 0, ""},
        {"", 1, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cddaAddress(c.designation, c.track), c.address) << c.designation.toStdString();
}
