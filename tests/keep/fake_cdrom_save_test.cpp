// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <QProcess>
#include <QStandardPaths>

#include "device/drives/cdio_drive.h"
#include "keep/disc_saver.h"
#include "support/fake_cdrom_fixture.h"
#include "verify/reference_rips.h"

namespace rondalin {
namespace {

namespace fs = std::filesystem;

constexpr const char *kDevice = "/dev/sr9";

using FakeCdromSave = test::FakeCdromTest;

// A drive that reads six samples early and has a scratch on track 2 that it flags in C2
// pointers: every track but the scratched one saved as the disc's own samples, the scratched
// one marked.
TEST_F(FakeCdromSave, AnOffsetAndAScratchGiveTheDiscsOwnSamples)
{
    if (QStandardPaths::findExecutable("flac").isEmpty())
        GTEST_SKIP() << "flac (package flac) is needed to read the files back";
    const test::ReferenceDisc disc = test::noiseReferenceDisc({{0, 220}, {0, 200}, {0, 210}, {0, 190}}, 41);
    const fs::path root = m_dir.path().toStdString();
    const fs::path cue = test::writeReferenceImage(root, "disc", disc);
    m_control->addDrive(kDevice);
    m_control->identity(kDevice, "PLEXTOR", "DVDR   PX-716A");
    m_control->readOffset(kDevice, 6);
    m_control->insert(kDevice, cue);
    m_control->damage(kDevice, disc.tracks[1].firstLsn + 50, 3, 20);

    std::shared_ptr<CdDrive> drive(CdioDrive::open(QString::fromLatin1(kDevice)));
    ASSERT_TRUE(drive);
    KeptDisc kept;
    kept.album = "Noise";
    for (std::size_t i = 0; i < disc.tracks.size(); ++i)
        kept.tracks.push_back({static_cast<int>(i) + 1, disc.tracks[i].firstLsn, disc.tracks[i].sectors});
    fs::create_directory(root / "music");
    SaveOptions options;
    options.readOffsetSamples = 6;
    options.keepInexact = true;
    const std::atomic<bool> cancel{false};
    const SaveReport report = saveDisc(drive, kept, root / "music", options, {}, cancel);
    ASSERT_EQ(report.ending, SaveReport::Ending::Completed);

    for (std::size_t i = 0; i < disc.tracks.size(); ++i) {
        const KeptTrackResult &result = report.tracks[i];
        const fs::path file = root / "music" / "Noise" / result.fileName;
        const fs::path raw = root / "decoded.raw";
        QProcess flac;
        flac.start("flac", {"-d", "-s", "-f", "--force-raw-format", "--endian=little", "--sign=signed", "-o",
                            QString::fromStdString(raw.string()), QString::fromStdString(file.string())});
        ASSERT_TRUE(flac.waitForFinished(60000));
        std::ifstream in(raw, std::ios::binary);
        const std::string samples(std::istreambuf_iterator<char>(in), {});
        const auto first = disc.image.begin() + std::ptrdiff_t{disc.tracks[i].firstLsn} * kBytesPerSector;
        std::string own(reinterpret_cast<const char *>(&*first), std::size_t(disc.tracks[i].sectors) * kBytesPerSector);
        // The disc's last six samples lie where a drive reading six samples early never reads:
        // silence, as the log says.
        if (i + 1 == disc.tracks.size())
            own.replace(own.size() - 6 * 4, 6 * 4, std::string(6 * 4, '\0'));
        if (i == 1) {
            EXPECT_EQ(result.outcome, KeptTrackResult::Outcome::SavedInexact);
            EXPECT_GT(result.uncertainSectors, 0);
            EXPECT_EQ(result.fileName, "02 - Track 02 (not exact).flac");
        } else {
            EXPECT_EQ(result.outcome, KeptTrackResult::Outcome::Saved) << i;
            EXPECT_TRUE(samples == own) << "track " << i + 1 << " differs from the disc";
        }
    }
    std::ifstream logFile(root / "music" / "Noise" / report.logName);
    const std::string log(std::istreambuf_iterator<char>(logFile), {});
    EXPECT_NE(log.find("Drive: PLEXTOR DVDR   PX-716A\nRead offset: 6 samples"), std::string::npos) << log;
    EXPECT_NE(log.find("Track 02 (00:02:50): saved NOT exact"), std::string::npos);
    EXPECT_NE(log.find("Track 03 (00:02:60): saved exactly"), std::string::npos);
    EXPECT_NE(log.find("the last 6 samples of the disc"), std::string::npos);
}

}  // namespace
}  // namespace rondalin
