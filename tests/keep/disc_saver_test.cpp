// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/mount.h>

#include "device/drives/cdio_drive.h"
#include "device/drives/cue_sheet.h"
#include "disc_image_writer.h"
#include "keep/disc_saver.h"

namespace rondalin {
namespace {

namespace fs = std::filesystem;

const std::vector<TrackLayout> kTracks = {{100}, {75}, {120, false, true}, {90}};

std::string readWhole(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a tool prints, or empty when it could not run.
std::string run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

// The samples `flac` decodes from `file`, as little-endian 16-bit stereo.
std::string decoded(const fs::path &file, const fs::path &scratch)
{
    run("flac", {"-d", "-s", "-f", "--force-raw-format", "--endian=little", "--sign=signed", "-o",
                 QString::fromStdString(scratch.string()), QString::fromStdString(file.string())});
    return readWhole(scratch);
}

std::set<std::string> entries(const fs::path &folder)
{
    std::set<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, ignored))
        names.insert(entry.path().filename().string());
    return names;
}

bool holdsTemporary(const fs::path &folder)
{
    for (const std::string &name : entries(folder)) {
        if (name.ends_with(".part"))
            return true;
    }
    return false;
}

// A drive that reads one sector of the disc never, as a scratch too deep for the drive.
class ScratchedDrive : public CdDrive {
public:
    ScratchedDrive(std::shared_ptr<CdDrive> drive, std::int32_t badLsn) : m_drive(std::move(drive)), m_bad(badLsn) {}
    DriveStatus poll() override { return m_drive->poll(); }
    std::optional<TableOfContents> readToc() override { return m_drive->readToc(); }
    bool readAudio(std::int32_t lsn, int count, std::span<std::byte> out) override
    {
        return (m_bad < lsn || m_bad >= lsn + count) && m_drive->readAudio(lsn, count, out);
    }
    bool eject() override { return false; }
    bool closeTray() override { return false; }

private:
    std::shared_ptr<CdDrive> m_drive;
    std::int32_t m_bad;
};

class DiscSaver : public testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("flac").isEmpty() || QStandardPaths::findExecutable("metaflac").isEmpty())
            GTEST_SKIP() << "flac and metaflac (package flac) are needed to read the files back";
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path().toStdString();
        m_cue = m_root / "disc.cue";
        CueDiscText text{{"A Live", "The Band"}, {{"First", ""}, {"Second", ""}, {"", ""}, {"Fourth", "Guest"}}};
        ASSERT_TRUE(writeDiscImage(m_cue, DiscImageLayout{kTracks}, text));
        m_drive = std::shared_ptr<CdDrive>(CdioDrive::open(QString::fromStdString(m_cue.string())));
        ASSERT_TRUE(m_drive);
        const std::optional<TableOfContents> toc = m_drive->readToc();
        ASSERT_TRUE(toc);
        ASSERT_EQ(toc->tracks.size(), kTracks.size());
        m_disc.albumArtist = "The Band";
        m_disc.album = "A/B: Live?";
        m_disc.year = "1999";
        m_disc.cddbId = "2a01b804";
        const char *titles[] = {"First", "Second \"Take\"", "", "Fourth"};
        for (std::size_t i = 0; i < toc->tracks.size(); ++i) {
            const TocEntry &entry = toc->tracks[i];
            m_disc.tracks.push_back({entry.number, entry.startLsn, trackEndLsn(*toc, i) - entry.startLsn,
                                     entry.preEmphasis, titles[i], i == 3 ? "Guest" : "", "", ""});
        }
        m_music = m_root / "music";
        fs::create_directory(m_music);
    }

    SaveReport save(const std::function<void(const SaveProgress &)> &progress = {}, SaveOptions options = {})
    {
        options.blockSectors = 25;
        return saveDisc(m_drive, m_disc, m_music, options, progress, m_cancel);
    }

    fs::path album() const { return m_music / "The Band - A_B_ Live_ (1999)"; }

    // Whether track `index`'s file decodes to the image's samples of it.
    bool isTheDiscsOwn(const fs::path &file, std::size_t index)
    {
        const std::vector<unsigned char> bytes = trackBytes(kTracks[index], static_cast<int>(index) + 1);
        return decoded(file, m_root / "decoded.raw") == std::string(bytes.begin(), bytes.end());
    }

    QTemporaryDir m_dir;
    fs::path m_root, m_cue, m_music;
    std::shared_ptr<CdDrive> m_drive;
    KeptDisc m_disc;
    std::atomic<bool> m_cancel{false};
};

TEST_F(DiscSaver, SavesEveryTrackBitForBitWithTagsSheetAndLog)
{
    const SaveReport report = save();
    ASSERT_EQ(report.ending, SaveReport::Ending::Completed);
    const char *names[] = {"01 - First.flac", "02 - Second _Take_.flac", "03 - Track 03.flac", "04 - Fourth.flac"};
    for (std::size_t i = 0; i < kTracks.size(); ++i) {
        EXPECT_EQ(report.tracks[i].outcome, KeptTrackResult::Outcome::Saved);
        EXPECT_EQ(report.tracks[i].fileName, names[i]);
        EXPECT_TRUE(isTheDiscsOwn(album() / names[i], i)) << names[i];
    }
    // The pre-emphasised track is kept as the disc holds it, and says so.
    const std::string tags = run("metaflac", {"--export-tags-to=-", QString::fromStdString((album() / names[2]).string())});
    EXPECT_NE(tags.find("TITLE=Track 03\n"), std::string::npos) << tags;
    EXPECT_NE(tags.find("PRE_EMPHASIS=1\n"), std::string::npos);
    EXPECT_NE(tags.find("TRACKNUMBER=3\nTRACKTOTAL=4\n"), std::string::npos);
    EXPECT_NE(tags.find("ALBUM=A/B: Live?\nALBUMARTIST=The Band\nDATE=1999\n"), std::string::npos);
    const std::string fourth = run("metaflac", {"--export-tags-to=-", QString::fromStdString((album() / names[3]).string())});
    EXPECT_NE(fourth.find("ARTIST=Guest\n"), std::string::npos) << fourth;
    EXPECT_EQ(fourth.find("PRE_EMPHASIS"), std::string::npos);
    const std::string md5 = run("metaflac", {"--show-md5sum", QString::fromStdString((album() / names[0]).string())});
    EXPECT_NE(md5.substr(0, 32), std::string(32, '0'));

    ASSERT_EQ(report.cueName, "The Band - A_B_ Live_ (1999).cue");
    const std::optional<CueSheet> sheet = CueSheet::parse(readWhole(album() / report.cueName), album());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->tracks.size(), 4u);
    EXPECT_EQ(sheet->title, "A/B: Live?");
    EXPECT_EQ(sheet->tracks[1].title, "Second 'Take'");
    EXPECT_TRUE(sheet->tracks[2].preEmphasis);
    EXPECT_FALSE(sheet->tracks[1].preEmphasis);
    ASSERT_EQ(sheet->files.size(), 4u);
    EXPECT_EQ(sheet->files[3].path.filename(), names[3]);

    const std::string log = readWhole(album() / report.logName);
    EXPECT_NE(log.find("Track 03 (00:01:45), pre-emphasised: saved exactly as 03 - Track 03.flac"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Saved to the end."), std::string::npos);
    EXPECT_EQ(entries(album()).size(), 6u);
}

TEST_F(DiscSaver, NeverOverwritesANameTaken)
{
    fs::create_directory(album());
    std::ofstream(album() / "01 - First.flac") << "canary";
    const SaveReport report = save();
    ASSERT_EQ(report.ending, SaveReport::Ending::Completed);
    EXPECT_EQ(readWhole(album() / "01 - First.flac"), "canary");
    EXPECT_EQ(report.tracks[0].fileName, "01 - First (2).flac");
    EXPECT_TRUE(isTheDiscsOwn(album() / "01 - First (2).flac", 0));
    // Saved again: every name is numbered, the sheet and log too.
    const SaveReport again = save();
    EXPECT_EQ(again.tracks[1].fileName, "02 - Second _Take_ (2).flac");
    EXPECT_EQ(again.cueName, "The Band - A_B_ Live_ (1999) (2).cue");
}

TEST_F(DiscSaver, CancelStopsAfterTheBlockInHandAndKeepsWholeTracksOnly)
{
    const SaveReport report = save([this](const SaveProgress &step) {
        if (step.event == SaveProgress::Event::Block && step.track == 1)
            m_cancel = true;
    });
    EXPECT_EQ(report.ending, SaveReport::Ending::Cancelled);
    EXPECT_EQ(report.tracks[0].outcome, KeptTrackResult::Outcome::Saved);
    for (std::size_t i = 1; i < kTracks.size(); ++i)
        EXPECT_EQ(report.tracks[i].outcome, KeptTrackResult::Outcome::NotSaved);
    EXPECT_TRUE(isTheDiscsOwn(album() / "01 - First.flac", 0));
    EXPECT_FALSE(holdsTemporary(album()));
    const std::set<std::string> names = entries(album());
    EXPECT_EQ(names, (std::set<std::string>{"01 - First.flac", report.cueName, report.logName}));
    EXPECT_NE(readWhole(album() / report.logName).find("Track 02 (00:01:00): not saved: cancelled"), std::string::npos);
}

TEST_F(DiscSaver, AFolderReplacedByALinkWhileSavingSendsNothingThrough)
{
    const fs::path elsewhere = m_root / "elsewhere";
    fs::create_directory(elsewhere);
    const SaveReport report = save([&](const SaveProgress &step) {
        if (step.event == SaveProgress::Event::TrackStarted && step.track == 1) {
            fs::rename(album(), m_music / "moved");
            fs::create_directory_symlink(elsewhere, album());
        }
    });
    EXPECT_EQ(report.ending, SaveReport::Ending::Completed);
    EXPECT_TRUE(entries(elsewhere).empty());
    EXPECT_EQ(entries(m_music / "moved").size(), 6u);
    EXPECT_TRUE(isTheDiscsOwn(m_music / "moved" / "04 - Fourth.flac", 3));
}

TEST_F(DiscSaver, ADiscTakenOutMidTrackLeavesOnlyWholeFiles)
{
    const SaveReport report = save([this](const SaveProgress &step) {
        if (step.event == SaveProgress::Event::Block && step.track == 2)
            fs::resize_file(binPathFor(m_cue), 0);
    });
    EXPECT_EQ(report.ending, SaveReport::Ending::DiscGone);
    EXPECT_EQ(report.tracks[1].outcome, KeptTrackResult::Outcome::Saved);
    EXPECT_EQ(report.tracks[2].outcome, KeptTrackResult::Outcome::NotSaved);
    EXPECT_FALSE(holdsTemporary(album()));
    EXPECT_FALSE(fs::exists(album() / "03 - Track 03.flac"));
    EXPECT_NE(readWhole(album() / report.logName).find("Stopped: the disc was taken out."), std::string::npos);
}

TEST_F(DiscSaver, ATrackNotReadExactlyIsSavedOnlyWhenAskedAndMarked)
{
    m_drive = std::make_shared<ScratchedDrive>(m_drive, m_disc.tracks[1].startLsn + 30);
    const SaveReport refused = save();
    EXPECT_EQ(refused.ending, SaveReport::Ending::Completed);
    EXPECT_EQ(refused.tracks[1].outcome, KeptTrackResult::Outcome::NotSaved);
    EXPECT_EQ(refused.tracks[1].unreadSectors, 1);
    EXPECT_EQ(refused.tracks[2].outcome, KeptTrackResult::Outcome::Saved);
    EXPECT_FALSE(fs::exists(album() / "02 - Second _Take_.flac"));

    SaveOptions options;
    options.keepInexact = true;
    const SaveReport kept = save({}, options);
    ASSERT_EQ(kept.tracks[1].outcome, KeptTrackResult::Outcome::SavedInexact);
    EXPECT_EQ(kept.tracks[1].fileName, "02 - Second _Take_ (not exact).flac");
    EXPECT_NE(readWhole(album() / kept.logName).find("saved NOT exact"), std::string::npos);
    const fs::path marked = album() / kept.tracks[1].fileName;
    const std::string tags = run("metaflac", {"--export-tags-to=-", QString::fromStdString(marked.string())});
    EXPECT_NE(tags.find("TITLE=Second \"Take\"\n"), std::string::npos) << tags;
    EXPECT_NE(tags.find("READ_EXACT=no:"), std::string::npos);
    // All but the sector never read is the disc's own; that one is silence.
    std::vector<unsigned char> own = trackBytes(kTracks[1], 2);
    std::fill_n(own.begin() + 30 * kBytesPerSector, kBytesPerSector, 0);
    EXPECT_TRUE(decoded(marked, m_root / "decoded.raw") == std::string(own.begin(), own.end()));
}

// A small file system of its own, to fill up.
class DiscSaverOnASmallDisk : public DiscSaver {
protected:
    bool mountSmall(const char *size)
    {
        m_small = m_root / "small";
        fs::create_directory(m_small);
        const std::string options = std::string("size=") + size + ",mode=0755";
        if (::mount("tmpfs", m_small.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            m_mountError = errno;
            return false;
        }
        m_mounted = true;
        m_music = m_small;
        return true;
    }
    void TearDown() override
    {
        if (m_mounted)
            ::umount2(m_small.c_str(), MNT_DETACH);
    }
    fs::path m_small;
    bool m_mounted = false;
    int m_mountError = 0;
};

TEST_F(DiscSaverOnASmallDisk, TooLittleSpaceIsSaidBeforeAnythingIsWritten)
{
    if (!mountSmall("512k"))
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(m_mountError) << "; it needs CAP_SYS_ADMIN)";
    const SaveReport report = save();
    EXPECT_EQ(report.ending, SaveReport::Ending::NoSpace);
    EXPECT_GT(report.bytesNeeded, 512 * 1024);
    EXPECT_TRUE(entries(m_small).empty());
}

TEST_F(DiscSaverOnASmallDisk, ADiskThatFillsUpLosesOnlyTheTrackInHand)
{
    if (!mountSmall("2m"))
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(m_mountError) << "; it needs CAP_SYS_ADMIN)";
    const SaveReport report = save([this](const SaveProgress &step) {
        if (step.event == SaveProgress::Event::TrackStarted && step.track == 1) {
            // Someone else takes what is left but a little.
            std::ofstream filler(m_small / "filler", std::ios::binary);
            const std::string chunk(4096, 'x');
            while (filler.write(chunk.data(), chunk.size()))
                filler.flush();
            filler.close();
            fs::resize_file(m_small / "filler", fs::file_size(m_small / "filler") - 4096);
        }
    });
    EXPECT_EQ(report.ending, SaveReport::Ending::NoSpace);
    EXPECT_EQ(report.tracks[0].outcome, KeptTrackResult::Outcome::Saved);
    EXPECT_EQ(report.tracks[1].outcome, KeptTrackResult::Outcome::NotSaved);
    EXPECT_FALSE(holdsTemporary(album()));
    EXPECT_TRUE(isTheDiscsOwn(album() / "01 - First.flac", 0));
    EXPECT_FALSE(fs::exists(album() / "02 - Second _Take_.flac"));
}

}  // namespace
}  // namespace rondalin
