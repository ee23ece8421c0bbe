// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QPushButton>
#include <QTemporaryDir>

#include "app/form.h"
#include "device/audio/clock_output.h"
#include "device/drives/drive_catalog.h"
#include "disc/packed_time.h"
#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/fake_cdrom_control.h"
#include "support/fake_cdrom_fixture.h"

// The window over libcdio's own Linux driver on the simulated drive (tests/support/fake_cdrom),
// with its real watch thread and a silent clock for sound: the list follows the disc in the
// drive in every mode, and a drive that is not ready holds nothing up. These run in a process
// with the simulation preloaded (the FakeCdrom.Drive ctest entry); elsewhere they skip.

namespace rondalin {
namespace {

using namespace std::chrono_literals;
using Button = MediaControl::Button;
using test::FakeCdromControl;
namespace fs = std::filesystem;

constexpr const char *kDevice = "/dev/sr5";

class FakeCdromWindow : public test::FakeCdromTest {
protected:
    void SetUp() override
    {
        test::FakeCdromTest::SetUp();
        if (m_control)
            m_control->addDrive(kDevice);
    }

    FakeCdromControl &control() { return *m_control; }

    // A disc of `tracks` tracks of `seconds` each.
    fs::path disc(const std::string &name, int tracks, int seconds) const
    {
        DiscImageLayout shape;
        shape.tracks.assign(static_cast<std::size_t>(tracks), TrackLayout{seconds * kFramesPerSecond, false});
        return writeDisc(name, shape);
    }

    // The window on the simulated drive, loaded and shown, the drive looked at every 100 ms.
    Form &load()
    {
        DeviceOptions options;
        options.opener = cdioDriveOpener();
        options.outputFactory = [] { return std::make_unique<ClockOutput>(); };
        options.watchInterval = 100ms;
        m_form = std::make_unique<Form>(QStringList{kDevice}, std::move(options));
        m_form->Form_Load();
        m_form->show();
        return *m_form;
    }

    QString caption(int n) const { return m_form->z(n)->text(); }
    QString status() const { return m_form->Info->panelText(1); }
    bool waitFor(const std::function<bool()> &done, std::chrono::milliseconds timeout = 5s)
    {
        return testing::spinUntil(done, timeout, 20ms);
    }
    bool playing() const { return m_form->M->Mode() == kModePlaying; }
    // Nothing plays during `duration`.
    bool staysQuiet(std::chrono::milliseconds duration)
    {
        return !testing::spinUntil([this] { return playing(); }, duration, 20ms);
    }
    void press(Button button) { m_form->pressMediaButton(button); }

    std::unique_ptr<Form> m_form;
};

TEST_F(FakeCdromWindow, TheTrayOpenedWhilePausedClearsTheListAndTheDiscPutBackWaitsForPlay)
{
    control().insert(kDevice, disc("three", 3, 20));
    Form &form = load();
    ASSERT_EQ(caption(3), "[03]00:20");
    press(Button::Play);
    ASSERT_TRUE(playing());
    press(Button::Pause);
    ASSERT_EQ(form.M->Mode(), kModePaused);

    control().openTray(kDevice);
    EXPECT_TRUE(waitFor([&] { return caption(1).isEmpty(); })) << "the old disc's list stayed: " << caption(1).toStdString();
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(caption(n).isEmpty()) << n;
    EXPECT_EQ(status(), "No disk");
    EXPECT_EQ(form.M->Mode(), kModeOpen);

    control().closeTray(kDevice);
    EXPECT_TRUE(waitFor([&] { return caption(3) == "[03]00:20"; })) << "the disc put back was not listed";
    EXPECT_TRUE(staysQuiet(1500ms)) << "a paused player started by itself";
    EXPECT_EQ(status(), "Stop");
    press(Button::Play);
    EXPECT_TRUE(playing());
    EXPECT_EQ(decodeTmsf(form.M->Position()).track, 1u);
}

TEST_F(FakeCdromWindow, ADiscSwappedWhileStoppedIsListedAndStaysStopped)
{
    control().insert(kDevice, disc("three", 3, 20));
    Form &form = load();
    press(Button::Play);
    press(Button::Stop);
    ASSERT_EQ(status(), "Stop");

    control().insert(kDevice, disc("two", 2, 8));
    EXPECT_TRUE(waitFor([&] { return caption(1) == "[01]00:08"; })) << "the old disc's list stayed: " << caption(1).toStdString();
    EXPECT_EQ(caption(2), "[02]00:08");
    EXPECT_TRUE(caption(3).isEmpty()) << caption(3).toStdString();
    EXPECT_TRUE(staysQuiet(1500ms)) << "a stopped player started by itself";
    EXPECT_EQ(form.M->Mode(), kModeStopped);
    EXPECT_EQ(status(), "Stop");

    // A click plays the track its label names.
    form.z(2)->click();
    EXPECT_TRUE(playing());
    EXPECT_EQ(decodeTmsf(form.M->Position()).track, 2u);
}

// Swapped under a closed tray while paused: another disc is listed and Play starts it at its
// track 1; the same disc put back keeps the pause, and Play goes on where it was.
TEST_F(FakeCdromWindow, ADiscSwappedWhilePausedPlaysFromItsStartUnlessItIsTheSameDisc)
{
    struct Case {
        const char *name;
        bool sameDisc;
    };
    for (const Case &c : {Case{"another disc", false}, Case{"the same disc", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path three = disc("three", 3, 20);
        control().insert(kDevice, three);
        Form &form = load();
        form.z(2)->click();
        ASSERT_TRUE(playing());
        ASSERT_TRUE(waitFor([&] { return decodeTmsf(form.M->Position()).seconds >= 1; }));
        press(Button::Pause);
        const std::uint32_t pausedAt = form.M->Position();

        control().insert(kDevice, c.sameDisc ? three : disc("two", 2, 8));
        if (c.sameDisc) {
            // The watch looks every 100 ms: a second is several looks at the changed disc.
            testing::spinFor(1000ms);
            EXPECT_EQ(form.M->Mode(), kModePaused);
            EXPECT_EQ(caption(3), "[03]00:20");
            press(Button::Play);
            ASSERT_TRUE(playing());
            const TmsfTime resumed = decodeTmsf(form.M->Position());
            EXPECT_EQ(resumed.track, 2u);
            EXPECT_GE(form.M->Position(), pausedAt);
        } else {
            EXPECT_TRUE(waitFor([&] { return caption(1) == "[01]00:08"; })) << caption(1).toStdString();
            EXPECT_TRUE(caption(3).isEmpty());
            EXPECT_TRUE(staysQuiet(1500ms)) << "a paused player started by itself";
            press(Button::Play);
            ASSERT_TRUE(playing());
            EXPECT_EQ(decodeTmsf(form.M->Position()).track, 1u);
        }
        m_form.reset();
    }
}

// A drive that never gets ready holds neither start-up nor the window; one that gets ready
// later has its disc picked up as a disc put in.
TEST_F(FakeCdromWindow, ADriveThatIsNotReadyCountsAsEmptyUntilItIs)
{
    control().spinUp(kDevice, 600s);
    control().insert(kDevice, disc("three", 3, 20));
    const auto began = std::chrono::steady_clock::now();
    Form &form = load();
    // Well short of the spin-up: a start-up that waited for the drive would take ten minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 30s);
    EXPECT_EQ(form.M->Tracks(), 0);
    EXPECT_EQ(status(), "No disk");
    EXPECT_TRUE(caption(1) == "[00]00:00" || caption(1).isEmpty()) << caption(1).toStdString();
    testing::spinFor(500ms);
    EXPECT_EQ(form.M->Tracks(), 0);
    m_form.reset();

    control().spinUp(kDevice, 1500ms);
    control().insert(kDevice, disc("two", 2, 8));
    load();
    EXPECT_EQ(status(), "No disk");
    EXPECT_TRUE(waitFor([&] { return caption(2) == "[02]00:08"; }, 10s)) << "the disc was not picked up once ready";
    EXPECT_TRUE(waitFor([&] { return playing(); }, 5s)) << "the disc picked up was not played";
}

}  // namespace
}  // namespace rondalin
