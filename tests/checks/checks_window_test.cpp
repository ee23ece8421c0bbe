// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/form.h"
#include "app/verification_dialog.h"
#include "support/fake_musicbrainz.h"
#include "support/form_harness.h"
#include "support/scripted_drive.h"
#include "verify/reference_rips.h"

// The checks in the window: their switch in the window menu, the status bar's note, each track's
// verdict after its button's description and the Verification window, on a scripted disc whose
// records the test writes from the disc's own samples.

namespace rondalin {
namespace {

using testing::FakeMusicBrainz;
using testing::FormHarness;
using testing::ScriptedDisc;
using testing::scriptedSample;

// The scripted disc's samples, as the tests' reference writer takes them.
test::ReferenceDisc referenceOf(const ScriptedDisc &disc)
{
    test::ReferenceDisc reference;
    std::int32_t at = disc.firstLsn;
    for (const std::int32_t length : disc.lengths) {
        reference.tracks.push_back({at, length, false});
        at += length;
    }
    reference.image.resize(static_cast<std::size_t>(at) * kBytesPerSector);
    for (std::int32_t lsn = 0; lsn < at; ++lsn) {
        for (int i = 0; i < kBytesPerSector / 2; ++i) {
            const std::int16_t v = scriptedSample(lsn, i);
            std::memcpy(reference.image.data() + static_cast<std::size_t>(lsn) * kBytesPerSector + 2 * i, &v, 2);
        }
    }
    return reference;
}

class ChecksWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(server.listen());
        const QByteArray base = QStringLiteral("http://127.0.0.1:%1/").arg(server.port()).toLatin1();
        for (const auto &[name, value] : std::initializer_list<std::pair<const char *, QByteArray>>{
                 {"XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config")))},
                 {"XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache")))},
                 {"RONDALIN_ACCURATERIP_URL", base + "accuraterip/"},
                 {"RONDALIN_CTDB_URL", base}}) {
            m_saved.emplace_back(name, qgetenv(name));
            qputenv(name, value);
        }
        const auto sums = test::referenceSums(reference);
        test::ReferenceBlock block;
        for (const auto &s : sums) {
            block.confidence.push_back(12);
            block.crc.push_back(s.v1);
            block.frame450.push_back(s.frame450);
        }
        const std::vector<std::byte> record = test::referenceRecord(reference, {block});
        server.answerPath(QStringLiteral("/accuraterip/") + QString::fromStdString(test::referenceRecordPath(reference)),
                          {FakeMusicBrainz::json(QByteArray(reinterpret_cast<const char *>(record.data()),
                                                            static_cast<qsizetype>(record.size())))});
        server.answerPath(QStringLiteral("/lookup2.php"),
                          {FakeMusicBrainz::json(QByteArray::fromStdString(test::referenceCtdbReply(reference, 5)))});
    }
    void TearDown() override
    {
        for (const auto &[name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    const ScriptedDisc disc = ScriptedDisc::uniform(3, 2);
    const test::ReferenceDisc reference = referenceOf(disc);
    FakeMusicBrainz server;

private:
    QTemporaryDir m_home;
    std::vector<std::pair<const char *, QByteArray>> m_saved;
};

TEST_F(ChecksWindow, OffByDefaultNothingIsSentAndNothingIsSaid)
{
    FormHarness h;
    h.addDisc("/dev/sr0", disc);
    Form &form = h.load({"/dev/sr0"});
    FormHarness::windowMenu(form)->menu();
    EXPECT_FALSE(FormHarness::windowMenu(form)->checkAgainstOtherRips()->isChecked());
    EXPECT_FALSE(FormHarness::windowMenu(form)->verification()->isEnabled());
    QTest::mouseClick(form.z(1), Qt::LeftButton);
    h.clock().playToEnd();
    QTest::qWait(300);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(form.Info->noteSentences().isEmpty()) << form.Info->noteSentences().toStdString();
}

// Turned on, the disc heard to its end is told "Accurate" track by track, and the table and
// its report agree with the test's own sums.
TEST_F(ChecksWindow, TurnedOnEachTrackIsToldAsItIsHeardAndTheTableAgrees)
{
    FormHarness h;
    h.addDisc("/dev/sr0", disc);
    Form &form = h.load({"/dev/sr0"});
    FormHarness::windowMenu(form)->menu();
    FormHarness::windowMenu(form)->checkAgainstOtherRips()->setChecked(true);
    EXPECT_TRUE(FormHarness::checks(form).enabled());
    QTest::mouseClick(form.z(1), Qt::LeftButton);
    h.clock().playToEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Info->noteMark() == QStringLiteral("Accurate"); }, 10000))
        << form.Info->noteMark().toStdString() << " " << form.Info->noteSentences().toStdString();
    EXPECT_TRUE(form.Info->noteSentences().contains(QStringLiteral("agrees with other rips")));
    EXPECT_TRUE(form.Info->announcement().startsWith(QStringLiteral("Track "))) << form.Info->announcement().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.z(2)->accessibleDescription().contains(QStringLiteral("agrees with other rips")); }, 3000))
        << form.z(2)->accessibleDescription().toStdString();

    FormHarness::windowMenu(form)->verification()->trigger();
    auto *dialog = form.findChild<VerificationDialog *>();
    ASSERT_TRUE(dialog);
    QTableWidget *table = dialog->table();
    ASSERT_EQ(table->rowCount(), 3);
    const auto sums = test::referenceSums(reference);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table->item(row, 1)->text(), QStringLiteral("Accurate"));
        EXPECT_TRUE(table->item(row, 2)->text().startsWith(QStringLiteral("12+0/12")));
        EXPECT_TRUE(table->item(row, 2)->text().contains(QStringLiteral("%1").arg(sums[static_cast<std::size_t>(row)].v1, 8, 16, QLatin1Char('0'))));
        EXPECT_TRUE(table->item(row, 3)->text().startsWith(QStringLiteral("5/5")));
    }
    QPushButton *copy = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Copy report"))
            copy = button;
    }
    ASSERT_TRUE(copy);
    copy->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("(12+0/12)")))
        << QGuiApplication::clipboard()->text().toStdString();
    dialog->close();
}

}  // namespace
}  // namespace rondalin
