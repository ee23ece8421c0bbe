// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <limits>

#include <sys/prctl.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "desktop/mpris_player_adaptor.h"
#include "support/event_wait.h"
#include "support/form_harness.h"

// Numbers that come over the bus are anyone's: the player interface called through a bus
// daemon of the test's own, never the user's, with the ends of the 64-bit integers and the
// doubles that are no number.

namespace rondalin {
namespace {

using namespace std::chrono_literals;
using testing::FormHarness;

constexpr qlonglong kMax = std::numeric_limits<qlonglong>::max();
constexpr qlonglong kMin = std::numeric_limits<qlonglong>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kHuge = std::numeric_limits<double>::max();

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kServiceConnection = QStringLiteral("mpris-bus-input-service");
const QString kClientConnection = QStringLiteral("mpris-bus-input-client");

// A session bus that only lets its clients talk to each other, in the test's own folder.
const char kBusConfig[] = R"(<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

struct MprisBusInput : ::testing::Test {
    QTemporaryDir dir;
    QProcess daemon;
    FormHarness h;
    QObject service;
    MprisPlayerAdaptor *player = nullptr;

    void SetUp() override
    {
        const QString program = QStandardPaths::findExecutable("dbus-daemon");
        if (program.isEmpty())
            GTEST_SKIP() << "needs dbus-daemon";
        ASSERT_TRUE(dir.isValid());
        QFile config(dir.filePath("bus.conf"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QString::fromLatin1(kBusConfig).arg(dir.filePath("bus")).toUtf8());
        config.close();
        daemon.setStandardErrorFile(QProcess::nullDevice());
        // Ended with this process too, should a sanitizer or a crash end it before TearDown.
        daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon.start(program, {"--config-file=" + config.fileName(), "--nofork", "--nopidfile", "--print-address=1"});
        ASSERT_TRUE(daemon.waitForStarted(5000));
        ASSERT_TRUE(testing::spinUntil([&] { return daemon.canReadLine(); }, 5s));
        const QString address = QString::fromLatin1(daemon.readLine()).trimmed();

        player = new MprisPlayerAdaptor(&service, h.loadNumbered(5), [] {});
        QDBusConnection bus = QDBusConnection::connectToBus(address, kServiceConnection);
        ASSERT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
        ASSERT_TRUE(bus.registerObject(kPath, &service, QDBusConnection::ExportAdaptors));
        ASSERT_TRUE(QDBusConnection::connectToBus(address, kClientConnection).isConnected());
    }

    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(kClientConnection);
        QDBusConnection::disconnectFromBus(kServiceConnection);
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            daemon.waitForFinished(3000);
        }
    }

    // Sends the call from another connection and runs the event loop, on which the service
    // answers, until the reply is there.
    QDBusMessage call(const QString &interface, const QString &member, const QVariantList &args)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QDBusConnection(kServiceConnection).baseService(),
                                                              kPath, interface, member);
        message.setArguments(args);
        const QDBusPendingCall pending = QDBusConnection(kClientConnection).asyncCall(message, 5000);
        testing::spinUntil([&] { return pending.isFinished(); }, 6s);
        return pending.reply();
    }

    QDBusMessage setProperty(const QString &name, double value)
    {
        return call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                    {kPlayer, name, QVariant::fromValue(QDBusVariant(value))});
    }

    int heardTrack()
    {
        const CdAudioDevice &device = h.form().M->device();
        return device.trackAt(device.positionLsn());
    }
};

QDBusObjectPath track(int number)
{
    return QDBusObjectPath(QStringLiteral("/io/github/rondalin/track/%1").arg(number));
}

// Before each call: track 3, which lasts 63 s, playing 30 s into it, at volume 0.4.
TEST_F(MprisBusInput, OutsideNumbersAreCheckedBeforeUse)
{
    enum class Member { Seek, SetPosition, Volume, Rate };
    struct After {
        int track = 3;
        qlonglong position = 30'000'000;
        const char *status = "Playing";
        double volume = 0.4;
    };
    struct Case {
        const char *name;
        Member member;
        QVariant argument;
        After after;
    };
    constexpr qlonglong kOneSectorShortOf63s = 4724 * 1'000'000LL / 75;
    const Case cases[] = {
        {"Seek to the end of the type", Member::Seek, kMax, {.track = 4, .position = 0}},
        {"Seek to the start of the type", Member::Seek, kMin, {.position = 0}},
        {"Seek by a huge negative", Member::Seek, -1'000'000'000'000'000'000LL, {.position = 0}},
        {"Seek back by a microsecond", Member::Seek, qlonglong{-1}, {.position = 2249 * 1'000'000LL / 75}},
        {"Seek by nothing", Member::Seek, qlonglong{0}, {}},
        {"Seek to just short of the end", Member::Seek, qlonglong{32'999'999}, {.position = kOneSectorShortOf63s}},
        {"Seek to the end", Member::Seek, qlonglong{33'000'000}, {.track = 4, .position = 0}},
        {"SetPosition at the end of the type", Member::SetPosition, kMax, {}},
        {"SetPosition at the start of the type", Member::SetPosition, kMin, {}},
        {"SetPosition before the start", Member::SetPosition, qlonglong{-1}, {}},
        {"SetPosition at the track's length", Member::SetPosition, qlonglong{63'000'000}, {}},
        {"SetPosition at the start", Member::SetPosition, qlonglong{0}, {.position = 0}},
        {"SetPosition just short of the end", Member::SetPosition, qlonglong{62'999'999}, {.position = kOneSectorShortOf63s}},
        {"Volume not a number", Member::Volume, kNaN, {}},
        {"Volume infinite", Member::Volume, kInf, {}},
        {"Volume minus infinite", Member::Volume, -kInf, {}},
        {"Volume the largest double", Member::Volume, kHuge, {.volume = 1.0}},
        {"Volume the lowest double", Member::Volume, -kHuge, {.volume = 0.0}},
        {"Volume above the top", Member::Volume, 1.5, {.volume = 1.0}},
        {"Volume below zero", Member::Volume, -0.5, {.volume = 0.0}},
        {"Volume in range", Member::Volume, 0.75, {.volume = 0.75}},
        {"Rate zero", Member::Rate, 0.0, {.status = "Paused"}},
        {"Rate minus zero", Member::Rate, -0.0, {.status = "Paused"}},
        {"Rate not a number", Member::Rate, kNaN, {}},
        {"Rate infinite", Member::Rate, kInf, {}},
        {"Rate negative", Member::Rate, -1.0, {}},
        {"Rate double", Member::Rate, 2.0, {}},
        {"Rate normal", Member::Rate, 1.0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        player->setVolume(0.4);
        FormHarness::trackList(h.form()).z_Click(3);
        player->SetPosition(track(3), 30'000'000);
        ASSERT_EQ(player->Position(), 30'000'000);

        QDBusMessage reply;
        switch (c.member) {
        case Member::Seek:
            reply = call(kPlayer, QStringLiteral("Seek"), {c.argument});
            break;
        case Member::SetPosition:
            reply = call(kPlayer, QStringLiteral("SetPosition"), {QVariant::fromValue(track(3)), c.argument});
            break;
        case Member::Volume:
            reply = setProperty(QStringLiteral("Volume"), c.argument.toDouble());
            break;
        case Member::Rate:
            reply = setProperty(QStringLiteral("Rate"), c.argument.toDouble());
            break;
        }

        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(heardTrack(), c.after.track);
        EXPECT_EQ(player->Position(), c.after.position);
        EXPECT_EQ(player->PlaybackStatus().toStdString(), c.after.status);
        EXPECT_EQ(player->Volume(), c.after.volume);
        EXPECT_EQ(player->Rate(), 1.0);
    }
}

}  // namespace
}  // namespace rondalin
