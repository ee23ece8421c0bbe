// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/disc_saving.h"
#include "app/form.h"
#include "device/drives/cdio_drive.h"
#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/form_harness.h"
#include "support/manual_output.h"

namespace rondalin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FormHarness;

// Track 2 lasts 20 seconds, so that a save held back in it is still in it when cancelled.
const std::vector<TrackLayout> kTracks = {{75 * 3}, {75 * 20}, {75 * 2}, {75 * 2}};

// Holds back every read from `fromLsn` on for a while, as a slow drive does, until released:
// a save is then still in that track when the test acts. Shared by the drives the opener makes.
struct ReadGate {
    std::mutex mutex;
    std::condition_variable changed;
    std::int32_t fromLsn = std::numeric_limits<std::int32_t>::max();
    bool released = false;

    void pass(std::int32_t lsn)
    {
        std::unique_lock lock(mutex);
        if (lsn >= fromLsn && !released)
            changed.wait_for(lock, 300ms, [this] { return released; });
    }
    void release()
    {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
};

class GatedDrive : public CdDrive {
public:
    GatedDrive(std::unique_ptr<CdDrive> drive, std::shared_ptr<ReadGate> gate)
        : m_drive(std::move(drive)), m_gate(std::move(gate))
    {
    }
    DriveStatus poll() override { return m_drive->poll(); }
    std::optional<TableOfContents> readToc() override { return m_drive->readToc(); }
    bool readAudio(std::int32_t lsn, int count, std::span<std::byte> out) override
    {
        m_gate->pass(lsn + count - 1);
        return m_drive->readAudio(lsn, count, out);
    }
    AudioReadAbilities audioReadAbilities() override { return m_drive->audioReadAbilities(); }
    bool eject() override { return m_drive->eject(); }
    bool closeTray() override { return m_drive->closeTray(); }
    bool hasTray() const override { return m_drive->hasTray(); }
    std::optional<DiscText> readText() override { return m_drive->readText(); }
    std::optional<DriveIdentity> identity() override { return m_drive->identity(); }
    bool canChange() const override { return m_drive->canChange(); }

private:
    std::unique_ptr<CdDrive> m_drive;
    std::shared_ptr<ReadGate> m_gate;
};

std::set<std::string> entries(const fs::path &folder)
{
    std::set<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, ignored))
        names.insert(entry.path().filename().string());
    return names;
}

bool isFlac(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    return std::string(magic, 4) == "fLaC" && fs::file_size(file) > 4096;
}

// A 4-track image with CD-TEXT in a folder of the test's own, played by the window through
// libcdio, each drive it opens behind the gate; and a canary folder to save into.
class SaveAsFlac : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_cue = fs::path(m_dir.path().toStdString()) / "disc.cue";
        DiscImageLayout layout;
        layout.tracks = kTracks;
        CueDiscText text{{"Tones", "The Band"}, {{"First", ""}, {"Second", ""}, {"Third", ""}, {"Fourth", ""}}};
        ASSERT_TRUE(writeDiscImage(m_cue, layout, text));
        m_target = fs::path(m_dir.path().toStdString()) / "music";
        fs::create_directory(m_target);
    }

    std::unique_ptr<Form> makeForm()
    {
        const std::shared_ptr<ReadGate> gate = m_gate;
        DriveOpener opener = [gate](const QString &designation) -> std::unique_ptr<CdDrive> {
            std::unique_ptr<CdDrive> drive = CdioDrive::open(designation);
            return drive ? std::make_unique<GatedDrive>(std::move(drive), gate) : nullptr;
        };
        auto form = std::make_unique<Form>(QStringList{QString::fromStdString(m_cue.string())},
                                           DeviceOptions{opener, m_clock.factory(), 0ms, {}});
        form->Form_Load();
        return form;
    }

    // Opens the dialog from the window menu, as the user does.
    static SaveDialog *openDialog(Form &form)
    {
        QAction *item = FormHarness::windowMenu(form)->saveAsFlac();
        emit FormHarness::windowMenu(form)->menu()->aboutToShow();
        if (!item->isEnabled())
            return nullptr;
        item->trigger();
        return FormHarness::saving(form)->dialog();
    }

    void saveInto(SaveDialog &dialog, const fs::path &folder)
    {
        dialog.folderEdit()->setText(QString::fromStdString(folder.string()));
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    }

    fs::path album() const { return m_target / "The Band - Tones"; }
    std::int32_t trackStart(int track) const
    {
        std::int32_t lsn = 0;
        for (int i = 1; i < track; ++i)
            lsn += static_cast<std::int32_t>(kTracks[static_cast<std::size_t>(i - 1)].sectors);
        return lsn;
    }

    QTemporaryDir m_dir;
    fs::path m_cue;
    fs::path m_target;
    testing::ManualClock m_clock;
    std::shared_ptr<ReadGate> m_gate = std::make_shared<ReadGate>();
};

TEST_F(SaveAsFlac, SavesTheDiscIntoTheFolderChosenAndRemembersItAcrossARestart)
{
    {
        std::unique_ptr<Form> form = makeForm();
        SaveDialog *dialog = openDialog(*form);
        ASSERT_NE(dialog, nullptr);
        // A folder that is not there is refused, and another can be chosen.
        saveInto(*dialog, m_target / "missing");
        EXPECT_TRUE(dialog->progressText().startsWith("There is no folder")) << dialog->progressText().toStdString();
        EXPECT_FALSE(FormHarness::saving(*form)->run().running());
        QSignalSpy told(form->Info, &StatusBar::announced);
        saveInto(*dialog, m_target);
        SaveRun &run = FormHarness::saving(*form)->run();
        ASSERT_TRUE(testing::spinUntil([&] { return !run.running(); }, 30s));

        EXPECT_EQ(run.report().ending, SaveReport::Ending::Completed);
        const std::set<std::string> expected = {"01 - First.flac", "02 - Second.flac", "03 - Third.flac",
                                                "04 - Fourth.flac", "The Band - Tones.cue", "The Band - Tones.log"};
        EXPECT_EQ(entries(album()), expected);
        for (const char *name : {"01 - First.flac", "02 - Second.flac", "03 - Third.flac", "04 - Fourth.flac"})
            EXPECT_TRUE(isFlac(album() / name)) << name;
        EXPECT_TRUE(dialog->progressText().startsWith("The disc is saved in")) << dialog->progressText().toStdString();
        EXPECT_TRUE(dialog->progressText().contains("Tracks kept whole: 1, 2, 3, 4."));
        // The start, each track and the end are heard, in turn; the percent in between is not.
        EXPECT_EQ(form->Info->announcement(), dialog->progressText());
        testing::spinUntil([&] { return told.size() >= 6; }, 10s);
        QStringList heard;
        for (const QList<QVariant> &call : told)
            heard << call.at(0).toString();
        ASSERT_EQ(heard.size(), 6) << heard.join(" | ").toStdString();
        EXPECT_TRUE(heard.first().startsWith("Saving the disc as FLAC in "));
        EXPECT_EQ(heard.mid(1, 4), QStringList({"Track 1 saved", "Track 2 saved", "Track 3 saved", "Track 4 saved"}));
        EXPECT_EQ(heard.last(), dialog->progressText());
        // The note is gone with the save.
        EXPECT_FALSE(form->Info->noteSentences().contains("Saving"));
        form->close();
    }
    std::unique_ptr<Form> again = makeForm();
    SaveDialog *dialog = openDialog(*again);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->folderEdit()->text().toStdString(), m_target.string());
}

// Playing pauses for the save, as the dialog says, and goes on after it.
TEST_F(SaveAsFlac, CancelKeepsOnlyTheWholeTracksAndLeavesNoTemporary)
{
    m_gate->fromLsn = trackStart(2) + 75;
    std::unique_ptr<Form> form = makeForm();
    form->show();
    QTest::mouseClick(form->z(3), Qt::LeftButton);
    ASSERT_EQ(form->M->Mode(), kModePlaying);
    SaveDialog *dialog = openDialog(*form);
    ASSERT_NE(dialog, nullptr);
    saveInto(*dialog, m_target);
    SaveRun &run = FormHarness::saving(*form)->run();
    // Held in track 2: its progress is in the dialog and the status bar's note.
    ASSERT_TRUE(testing::spinUntil([&] { return run.report().tracks[0].outcome == KeptTrackResult::Outcome::Saved; }, 30s));
    ASSERT_TRUE(testing::spinUntil([&] { return dialog->progressText().startsWith("Track 2 of 4"); }, 5s))
        << dialog->progressText().toStdString();
    EXPECT_TRUE(form->Info->noteSentences().contains("Saving the disc as FLAC: track 2 of 4"))
        << form->Info->noteSentences().toStdString();
    EXPECT_EQ(dialog->closeButton()->text(), "Cancel");
    EXPECT_EQ(form->M->Mode(), kModePaused);

    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    m_gate->release();
    ASSERT_TRUE(testing::spinUntil([&] { return !run.running(); }, 30s));
    EXPECT_EQ(run.report().ending, SaveReport::Ending::Cancelled);
    EXPECT_EQ(entries(album()),
              (std::set<std::string>{"01 - First.flac", "The Band - Tones.cue", "The Band - Tones.log"}));
    EXPECT_TRUE(isFlac(album() / "01 - First.flac"));
    EXPECT_TRUE(dialog->progressText().startsWith("Cancelled.\nTracks kept whole: 1.")) << dialog->progressText().toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->closeButton()->text(), "Close");
    EXPECT_EQ(form->M->Mode(), kModePlaying);
}

TEST_F(SaveAsFlac, ClosingTheWindowMidSaveWaitsForItAndLeavesNoTemporary)
{
    m_gate->fromLsn = trackStart(2) + 75;
    std::unique_ptr<Form> form = makeForm();
    SaveDialog *dialog = openDialog(*form);
    ASSERT_NE(dialog, nullptr);
    saveInto(*dialog, m_target);
    SaveRun &run = FormHarness::saving(*form)->run();
    ASSERT_TRUE(testing::spinUntil([&] { return run.report().tracks[0].outcome == KeptTrackResult::Outcome::Saved; }, 30s));

    form->close();
    EXPECT_FALSE(run.running());
    // Nothing of track 2 was kept, and nothing half-written is left under any name.
    EXPECT_EQ(entries(album()),
              (std::set<std::string>{"01 - First.flac", "The Band - Tones.cue", "The Band - Tones.log"}));
    form.reset();
    EXPECT_EQ(entries(album()).size(), 3u);
}

TEST_F(SaveAsFlac, TheMenuItemCannotBeChosenWithoutADisc)
{
    fs::remove(binPathFor(m_cue));
    std::unique_ptr<Form> form = makeForm();
    ASSERT_EQ(form->M->Tracks(), 0);
    EXPECT_EQ(openDialog(*form), nullptr);
    EXPECT_EQ(FormHarness::saving(*form)->dialog(), nullptr);
    EXPECT_FALSE(FormHarness::saving(*form)->canSave());
}

// The save's thread alone, without a window (so that ThreadSanitizer looks at it without Qt's
// painting threads): what it tells comes in order on this thread, and once stopped nothing more.
TEST_F(SaveAsFlac, TheRunTellsEachTrackAndItsEndAndNothingOnceStopped)
{
    KeptDisc disc;
    std::int32_t lsn = 0;
    for (std::size_t i = 0; i < kTracks.size(); ++i) {
        const auto sectors = static_cast<std::int32_t>(kTracks[i].sectors);
        disc.tracks.push_back({static_cast<int>(i) + 1, lsn, sectors});
        lsn += sectors;
    }
    const auto drive = [this]() -> std::shared_ptr<CdDrive> {
        return std::make_shared<GatedDrive>(CdioDrive::open(QString::fromStdString(m_cue.string())), m_gate);
    };
    SaveRun run;
    QStringList told;
    QObject::connect(&run, &SaveRun::trackStarted, [&](int index) { told << QStringLiteral("start %1").arg(index); });
    QObject::connect(&run, &SaveRun::trackEnded, [&](int index) { told << QStringLiteral("end %1").arg(index); });
    QObject::connect(&run, &SaveRun::finished, [&] { told << QStringLiteral("finished"); });
    ASSERT_TRUE(run.start(drive(), disc, m_target, {}));
    EXPECT_FALSE(run.start(drive(), disc, m_target, {}));
    ASSERT_TRUE(testing::spinUntil([&] { return !run.running(); }, 30s));
    EXPECT_EQ(told, QStringList({"start 0", "end 0", "start 1", "end 1", "start 2", "end 2", "start 3", "end 3",
                                 "finished"}));
    EXPECT_EQ(run.report().ending, SaveReport::Ending::Completed);
    EXPECT_EQ(run.sectorsDone(), run.sectorsTotal());

    fs::remove_all(m_target / "Unknown album");
    told.clear();
    m_gate->fromLsn = trackStart(2) + 75;
    ASSERT_TRUE(run.start(drive(), disc, m_target, {}));
    ASSERT_TRUE(testing::spinUntil([&] { return told.contains("end 0"); }, 30s));
    run.stop();
    EXPECT_FALSE(run.running());
    const QStringList before = told;
    QCoreApplication::processEvents();
    EXPECT_EQ(told, before);
    EXPECT_FALSE(told.contains("finished"));
    EXPECT_EQ(entries(m_target / "Unknown album"),
              (std::set<std::string>{"01 - Track 01.flac", "Unknown album.cue", "Unknown album.log"}));
}

// What a reader hears at a track's end: nothing for the one a cancel cut short, which the end tells of.
// The lines of the progress and of the end come after the dialog was first laid out; each
// stage shows them whole rather than squeezing them into the height it had.
TEST(SaveAsFlacDialog, EachStageGrowsTheDialogToShowItsWholeText)
{
    SaveDialog dialog(QStringLiteral("/music"), nullptr);
    dialog.show();
    const auto fits = [&dialog] {
        QLayout *box = dialog.layout();
        box->activate();
        return dialog.height() >= box->totalHeightForWidth(dialog.width());
    };
    ASSERT_TRUE(fits());
    dialog.showSaving();
    EXPECT_TRUE(fits()) << "saving";
    dialog.showProgress(2, 4, 300, 1000, 2.0);
    EXPECT_TRUE(fits()) << "progress with its speed line";
    dialog.showEnded(QStringLiteral("Cancelled.\nTracks kept whole: 1, 2.\nTrack 3 saved not exact.\n"
                                    "The files already saved are whole; nothing half-written was left."));
    EXPECT_TRUE(fits()) << "the end";
}

TEST(SaveAsFlacWords, TrackEndsAndTheEndSayWhatWasKept)
{
    const auto result = [](KeptTrackResult::Outcome outcome, std::int64_t unread, std::int64_t uncertain) {
        KeptTrackResult made;
        made.outcome = outcome;
        made.unreadSectors = unread;
        made.uncertainSectors = uncertain;
        return made;
    };
    const KeptTrackResult saved = result(KeptTrackResult::Outcome::Saved, 0, 0);
    const KeptTrackResult inexact = result(KeptTrackResult::Outcome::SavedInexact, 1, 0);
    const KeptTrackResult refused = result(KeptTrackResult::Outcome::NotSaved, 0, 3);
    const KeptTrackResult cut = result(KeptTrackResult::Outcome::NotSaved, 0, 0);
    EXPECT_EQ(SaveDialog::trackEndedWords(1, saved, false), "Track 1 saved");
    EXPECT_EQ(SaveDialog::trackEndedWords(2, inexact, false),
              "Track 2 saved, marked not exact: it could not be read exactly");
    EXPECT_EQ(SaveDialog::trackEndedWords(3, refused, false), "Track 3 not saved: it could not be read exactly");
    EXPECT_EQ(SaveDialog::trackEndedWords(4, cut, true), "");

    KeptDisc disc;
    for (int n = 1; n <= 4; ++n)
        disc.tracks.push_back({n, 0, 75});
    SaveReport report;
    report.ending = SaveReport::Ending::DiscGone;
    report.tracks = {saved, inexact, refused, cut};
    EXPECT_EQ(SaveDialog::endWords(report, disc, "/music").toStdString(),
              "Stopped: the disc was taken out, or the drive stopped answering.\n"
              "Tracks kept whole: 1.\n"
              "Saved though not read exactly, marked \"not exact\": 2.\n"
              "Not saved, since they could not be read exactly: 3.\n"
              "The files already saved are whole; nothing half-written was left.");
    report.ending = SaveReport::Ending::Cancelled;
    report.tracks = {cut, {}, {}, {}};
    EXPECT_EQ(SaveDialog::endWords(report, disc, "/music").toStdString(), "Cancelled.\nNo track was saved.");
}

}  // namespace
}  // namespace rondalin
