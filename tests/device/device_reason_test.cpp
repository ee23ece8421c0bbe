// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <QSignalSpy>

#include "device/cd_audio_device.h"
#include "support/event_wait.h"
#include "support/manual_output.h"
#include "support/scripted_drive.h"

namespace rondalin {
namespace {

using testing::ManualClock;
using testing::ScriptedDisc;
using testing::ScriptedDrives;
using testing::ScriptedDriveState;

const QString kDrive = QStringLiteral("/dev/sr0");

struct Player {
    ScriptedDrives drives;
    std::shared_ptr<ScriptedDriveState> drive = drives.add(kDrive);
    ManualClock clock;
    CdAudioDevice device{DeviceOptions{drives.opener(), clock.factory(), std::chrono::milliseconds(0), {}}};

    bool playFromStart()
    {
        if (!device.play(device.trackStart(1)))
            return false;
        testing::settle();
        return true;
    }
};

// Every state that is not plain playing has its kind, as the device knows it, told once it
// begins; plain playing has none.
TEST(DeviceReason, EveryStateThatIsNotPlainPlayingHasItsKind)
{
    struct Case {
        const char *name;
        std::function<void(Player &)> arrange;
        ReasonKind kind;
    };
    const ScriptedDisc audio = ScriptedDisc::uniform(3, 10);
    ScriptedDisc data = ScriptedDisc::uniform(2, 10);
    data.dataTracks = {1, 2};
    const Case cases[] = {
        {"plays plainly", [&](Player &p) { p.drive->insert(audio); p.device.open(kDrive); p.playFromStart(); },
         ReasonKind::None},
        {"stands stopped", [&](Player &p) { p.drive->insert(audio); p.device.open(kDrive); }, ReasonKind::None},
        {"nothing at the designation", [](Player &p) { p.device.open(QStringLiteral("/dev/sr9")); },
         ReasonKind::NoDrive},
        {"tray open", [](Player &p) { p.drive->openTray(); p.device.open(kDrive); }, ReasonKind::TrayOpen},
        {"no disc", [](Player &p) { p.device.open(kDrive); }, ReasonKind::NoDisc},
        {"a disc spinning up", [](Player &p) { p.drive->spinningUp = true; p.device.open(kDrive); },
         ReasonKind::NotReady},
        {"a data disc", [&](Player &p) { p.drive->insert(data); p.device.open(kDrive); }, ReasonKind::DataDisc},
        {"the output plays silently", [&](Player &p) {
             p.drive->insert(audio);
             p.device.open(kDrive);
             p.playFromStart();
             p.clock.tellCondition(OutputCondition::Silent);
         }, ReasonKind::NoSoundServer},
        {"silent, paused", [&](Player &p) {
             p.drive->insert(audio);
             p.device.open(kDrive);
             p.playFromStart();
             p.clock.tellCondition(OutputCondition::Silent);
             p.device.pause();
         }, ReasonKind::NoSoundServer},
        {"the server is back", [&](Player &p) {
             p.drive->insert(audio);
             p.device.open(kDrive);
             p.playFromStart();
             p.clock.tellCondition(OutputCondition::Silent);
             p.clock.tellCondition(OutputCondition::ServerBack);
         }, ReasonKind::SoundServerBack},
        {"the tray opens while it plays silently", [&](Player &p) {
             p.drive->insert(audio);
             p.device.open(kDrive);
             p.playFromStart();
             p.clock.tellCondition(OutputCondition::Silent);
             p.drive->openTray();
             p.device.checkDrive();
         }, ReasonKind::TrayOpen},
    };
    for (const Case &c : cases) {
        Player p;
        QSignalSpy told(&p.device, &CdAudioDevice::reasonChanged);
        c.arrange(p);
        EXPECT_EQ(p.device.reason().kind, c.kind) << c.name;
        testing::settle();
        // Told once, at the end of the event, as it stands then; plain playing is never told.
        const PlayerReason last = told.isEmpty() ? PlayerReason{} : told.last().at(0).value<PlayerReason>();
        EXPECT_EQ(last.kind, c.kind) << c.name;
        EXPECT_LE(told.size(), 2) << c.name;
        if (c.kind != ReasonKind::None) {
            EXPECT_EQ(last.drive, c.kind == ReasonKind::NoDrive ? QStringLiteral("/dev/sr9") : kDrive) << c.name;
        }
    }
}

// Silence lasts until a server answers: the end of a play, a Stop, and the next play, as at the
// disc's start again, do not tell it again.
TEST(DeviceReason, SilenceIsToldOnceAcrossStopsAndPlays)
{
    Player p;
    p.drive->insert(ScriptedDisc::uniform(3, 10));
    p.device.open(kDrive);
    ASSERT_TRUE(p.playFromStart());
    QSignalSpy told(&p.device, &CdAudioDevice::reasonChanged);
    p.clock.tellCondition(OutputCondition::Silent);
    testing::settle();
    ASSERT_EQ(told.size(), 1);
    for (int round = 0; round < 2; ++round) {
        p.device.stop();
        testing::settle();
        EXPECT_EQ(p.device.reason().kind, ReasonKind::NoSoundServer);
        ASSERT_TRUE(p.playFromStart());
    }
    EXPECT_EQ(told.size(), 1);
    p.clock.tellCondition(OutputCondition::ServerBack);
    testing::settle();
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told.last().at(0).value<PlayerReason>().kind, ReasonKind::SoundServerBack);
}

// A reload closes and opens the drive in one event: a reason that stays is not told again.
TEST(DeviceReason, AReasonThatStaysAcrossAReloadIsNotToldAgain)
{
    Player p;
    QSignalSpy told(&p.device, &CdAudioDevice::reasonChanged);
    p.device.open(kDrive);
    testing::settle();
    ASSERT_EQ(told.size(), 1);
    p.device.close();
    p.device.open(kDrive);
    testing::settle();
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(p.device.reason().kind, ReasonKind::NoDisc);

    // The disc comes: the reason goes, and that is told.
    p.drive->insert(ScriptedDisc::uniform(2, 10));
    p.device.checkDrive();
    testing::settle();
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told.last().at(0).value<PlayerReason>().kind, ReasonKind::None);
}

// The opener's explanation is carried up as it was given: why nothing opened there.
TEST(DeviceReason, AnOpenThatFailsCarriesTheOpenersReason)
{
    Player p;
    PlayerReason denied = reasonAbout(ReasonKind::NoPermission, QStringLiteral("/dev/sr9"));
    denied.group = QStringLiteral("cdrom");
    p.device.setRefusalExplainer([denied](const QString &) { return denied; });
    EXPECT_FALSE(p.device.open(QStringLiteral("/dev/sr9")));
    EXPECT_EQ(p.device.reason(), denied);
    // Opening what is there clears it.
    EXPECT_TRUE(p.device.open(kDrive));
    EXPECT_EQ(p.device.reason().kind, ReasonKind::NoDisc);
}

// Sectors that cannot be read play as silence; when that goes on, it is a reason of its own.
TEST(DeviceReason, AReadThatKeepsFailingIsAReasonWhileItLasts)
{
    Player p;
    p.drive->insert(ScriptedDisc::uniform(2, 30));
    for (std::int32_t lsn = 75; lsn < 75 + 4 * CdAudioDevice::kFailingSectors; ++lsn)
        p.drive->badSectors.insert(lsn);
    ASSERT_TRUE(p.device.open(kDrive));
    ASSERT_TRUE(p.playFromStart());
    // The reader comes upon the bad stretch as the output plays past it.
    const bool failing = testing::spinUntil(
        [&] {
            p.clock.advanceSectors(10);
            return p.device.reason().kind == ReasonKind::ReadFailing;
        },
        std::chrono::seconds(20));
    EXPECT_TRUE(failing);
    EXPECT_EQ(p.device.reason().drive, kDrive);
}

}  // namespace
}  // namespace rondalin
