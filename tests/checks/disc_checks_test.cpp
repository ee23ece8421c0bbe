// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "checks/disc_checks.h"
#include "device/drives/drive_catalog.h"
#include "device/media_control.h"
#include "support/fake_cdrom_fixture.h"
#include "support/fake_musicbrainz.h"
#include "support/manual_output.h"
#include "verify/reference_rips.h"

// The checks against other rips on a disc image and on the simulated drive, the two databases
// at a local server that serves records the test writes from its own image (reference_rips).

namespace rondalin {
namespace {

using testing::FakeMusicBrainz;
using testing::ManualClock;

QByteArray bytesOf(const std::vector<std::byte> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

test::ReferenceBlock blockOf(const std::vector<test::ReferenceSums> &sums, std::uint8_t confidence, bool v2,
                             bool withFrame450 = true)
{
    test::ReferenceBlock block;
    for (const test::ReferenceSums &s : sums) {
        block.confidence.push_back(confidence);
        block.crc.push_back(v2 ? s.v2 : s.v1);
        block.frame450.push_back(withFrame450 ? s.frame450 : 0);
    }
    return block;
}

// A home of the test's own for the settings and the cache, the databases at a local server.
class ChecksHarness {
public:
    explicit ChecksHarness(test::ReferenceDisc disc) : disc(std::move(disc))
    {
        EXPECT_TRUE(server.listen());
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
        options.settingsFile = home.filePath(QStringLiteral("config/rondalin/rondalin.conf"));
        options.cacheFolder = home.filePath(QStringLiteral("cache/rondalin"));
        options.accurateRip = QUrl(base + QStringLiteral("accuraterip/"));
        options.ctdb = QUrl(base);
        options.fetch.timeout = std::chrono::milliseconds(1500);
        options.fetch.userAgent = DiscChecksOptions::fromEnvironment().fetch.userAgent;
        options.lookInterval = std::chrono::milliseconds(20);
    }

    QString recordPath() const { return QStringLiteral("/accuraterip/") + QString::fromStdString(test::referenceRecordPath(disc)); }
    void serveRecord(QList<FakeMusicBrainz::Answer> answers) { server.answerPath(recordPath(), std::move(answers)); }
    void serveCtdb(QList<FakeMusicBrainz::Answer> answers) { server.answerPath(QStringLiteral("/lookup2.php"), std::move(answers)); }

    QStringList filesWritten() const
    {
        QStringList files;
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

    // The media control over `designation` (the image, or a simulated drive).
    MediaControl &open(const QString &designation)
    {
        M = std::make_unique<MediaControl>(DeviceOptions{cdioDriveOpener(), clock.factory(), std::chrono::milliseconds(0), {}});
        M->setFileName(designation);
        EXPECT_TRUE(M->setCommand("Open"));
        EXPECT_GT(M->device().trackCount(), 0) << designation.toStdString();
        M->setTimeFormat(kFormatTmsf);
        return *M;
    }
    MediaControl &openImage()
    {
        return open(QString::fromStdString(test::writeReferenceImage(images.path().toStdString(), "disc", disc).string()));
    }

    void playFrom(int track, std::int64_t sectors = -1)
    {
        M->setFrom(track);
        EXPECT_TRUE(M->setCommand("Play"));
        if (sectors < 0)
            clock.playToEnd();
        else
            clock.advanceSectors(sectors);
    }

    bool settles(DiscChecks &checks, int timeoutMs = 8000)
    {
        return QTest::qWaitFor(
            [&] {
                checks.look();
                const DiscCheck disc = checks.disc();
                return disc.verdict != Verdict::Waiting && disc.verdict != Verdict::Checking && disc.verdict != Verdict::NotHeard;
            },
            timeoutMs);
    }

    test::ReferenceDisc disc;
    FakeMusicBrainz server;
    QTemporaryDir home;
    QTemporaryDir images;
    DiscChecksOptions options;
    ManualClock clock;
    std::unique_ptr<MediaControl> M;
};

// Off by default: a whole disc played sends nothing and writes nothing.
TEST(DiscChecks, OffByDefaultItSendsAndWritesNothing)
{
    ChecksHarness h(test::noiseReferenceDisc({{0, 80}, {0, 60}}, 1));
    h.serveRecord({FakeMusicBrainz::json(bytesOf(test::referenceRecord(h.disc, {blockOf(test::referenceSums(h.disc), 3, false)})))});
    DiscChecks checks(h.options);
    MediaControl &M = h.openImage();
    checks.follow(M.device());
    h.playFrom(1);
    QTest::qWait(300);
    checks.look();
    EXPECT_FALSE(checks.enabled());
    EXPECT_TRUE(checks.tracks().empty());
    EXPECT_TRUE(h.server.requests().isEmpty());
    EXPECT_TRUE(h.filesWritten().isEmpty()) << h.filesWritten().join(' ').toStdString();
}

struct ServedCase {
    const char *name;
    int record;  // 0 v1 sums, 1 v2 sums, 2 another pressing, 3 track 2 without data, 4 404, 5 cut, 6 a page, 7 silent, 8 reset
    bool ctdbKnows;
    std::vector<Verdict> verdicts;
    Unverifiable why = Unverifiable::None;
};

class ServedChecks : public ::testing::TestWithParam<ServedCase> {};

// What each answer of the databases makes of a disc heard whole.
TEST_P(ServedChecks, EachTrackIsToldWhatTheDatabasesSay)
{
    const ServedCase &c = GetParam();
    ChecksHarness h(test::noiseReferenceDisc({{0, 80}, {0, 60}, {0, 70}}, 2));
    const auto sums = test::referenceSums(h.disc);
    std::vector<test::ReferenceSums> other = sums;
    for (auto &s : other)
        s.v1 ^= 1, s.v2 ^= 1;
    test::ReferenceBlock gap = blockOf(sums, 4, false);
    gap.confidence[1] = 0;
    gap.crc[1] = 0;
    const std::vector<std::byte> whole = test::referenceRecord(h.disc, {blockOf(sums, 4, false)});
    const QList<FakeMusicBrainz::Answer> records[] = {
        {FakeMusicBrainz::json(bytesOf(whole))},
        {FakeMusicBrainz::json(bytesOf(test::referenceRecord(h.disc, {blockOf(other, 2, false), blockOf(sums, 7, true)})))},
        {FakeMusicBrainz::json(bytesOf(test::referenceRecord(h.disc, {blockOf(other, 9, false)})))},
        {FakeMusicBrainz::json(bytesOf(test::referenceRecord(h.disc, {gap})))},
        {FakeMusicBrainz::status(404)},
        {FakeMusicBrainz::json(bytesOf(whole).chopped(5))},
        {FakeMusicBrainz::json("<!DOCTYPE html><html><body>Welcome</body></html>")},
        {FakeMusicBrainz::silence()},
        {FakeMusicBrainz::shaped(FakeMusicBrainz::Shape::Reset)},
    };
    h.serveRecord(records[c.record]);
    h.serveCtdb({c.ctdbKnows ? FakeMusicBrainz::json(QByteArray::fromStdString(test::referenceCtdbReply(h.disc, 6)))
                             : FakeMusicBrainz::status(404)});
    DiscChecks checks(h.options);
    checks.setEnabled(true);
    MediaControl &M = h.openImage();
    checks.follow(M.device());
    h.playFrom(1);
    ASSERT_TRUE(h.settles(checks));
    ASSERT_EQ(checks.tracks().size(), c.verdicts.size());
    for (std::size_t t = 0; t < c.verdicts.size(); ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(checks.tracks()[t].verdict, c.verdicts[t]);
        if (c.verdicts[t] == Verdict::CannotVerify) {
            EXPECT_EQ(checks.tracks()[t].why, c.why);
        }
        EXPECT_EQ(checks.tracks()[t].sums.v1, sums[t].v1);
        EXPECT_EQ(checks.tracks()[t].ctdbCrc, sums[t].ctdb);
    }
    if (c.record == 1) {
        EXPECT_EQ(checks.tracks()[0].accurateRip.v2Confidence, 7);
    }
    if (c.ctdbKnows) {
        EXPECT_EQ(checks.tracks()[0].ctdb.confidence, 6);
    }
    // An image reads at offset 0; the two lookups go out half a second apart at least,
    // counted from the first one's first arrival: Qt resends a request at once on a connection
    // that was reset or shut when it was given up, and a resend is the same request.
    EXPECT_EQ(checks.readOffset(), 0);
    EXPECT_EQ(checks.offsetSource(), OffsetSource::Image);
    const auto &requests = h.server.requests();
    const auto second = std::find_if(requests.begin(), requests.end(),
                                     [&](const auto &r) { return r.path != requests.front().path; });
    ASSERT_NE(second, requests.end());
    EXPECT_GE(second->atMs - requests.front().atMs, 450);
    EXPECT_EQ(requests.front().userAgent.left(9), "Rondalin/");
}

using V = Verdict;
INSTANTIATE_TEST_SUITE_P(
    Answers, ServedChecks,
    ::testing::Values(ServedCase{"v1", 0, false, {V::Accurate, V::Accurate, V::Accurate}},
                      ServedCase{"v2", 1, false, {V::Accurate, V::Accurate, V::Accurate}},
                      ServedCase{"anotherPressing", 2, false, {V::Differs, V::Differs, V::Differs}},
                      ServedCase{"anotherPressingCtdbAgrees", 2, true, {V::Accurate, V::Accurate, V::Accurate}},
                      ServedCase{"trackWithoutData", 3, false, {V::Accurate, V::NotInDatabase, V::Accurate}},
                      ServedCase{"notInTheDatabases", 4, false, {V::NotInDatabase, V::NotInDatabase, V::NotInDatabase}},
                      ServedCase{"onlyCtdb", 4, true, {V::Accurate, V::Accurate, V::Accurate}},
                      ServedCase{"truncated", 5, false, {V::CannotVerify, V::CannotVerify, V::CannotVerify}, Unverifiable::LookupFailed},
                      ServedCase{"webPage", 6, false, {V::CannotVerify, V::CannotVerify, V::CannotVerify}, Unverifiable::LookupFailed},
                      ServedCase{"slow", 7, false, {V::CannotVerify, V::CannotVerify, V::CannotVerify}, Unverifiable::LookupFailed},
                      ServedCase{"reset", 8, false, {V::CannotVerify, V::CannotVerify, V::CannotVerify}, Unverifiable::LookupFailed}),
    [](const auto &info) { return std::string(info.param.name); });

// A disc is looked up once: its answers are kept, and the next time it is in, nothing is sent.
// Part of a disc heard leaves the rest checking, and a track skipped stays unheard.
TEST(DiscChecks, AnswersAreKeptAndATrackSkippedStaysUnheard)
{
    ChecksHarness h(test::noiseReferenceDisc({{0, 80}, {0, 60}, {0, 70}}, 4));
    const auto sums = test::referenceSums(h.disc);
    h.serveRecord({FakeMusicBrainz::json(bytesOf(test::referenceRecord(h.disc, {blockOf(sums, 4, false)})))});
    h.serveCtdb({FakeMusicBrainz::json(QByteArray::fromStdString(test::referenceCtdbReply(h.disc, 2)))});
    qsizetype asked = 0;
    {
    DiscChecks checks(h.options);
    checks.setEnabled(true);
    MediaControl &M = h.openImage();
    checks.follow(M.device());
    h.playFrom(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { checks.look(); return checks.tracks().size() == 3 && checks.tracks()[2].verdict == Verdict::Accurate; }, 8000));
    EXPECT_EQ(checks.tracks()[0].verdict, Verdict::NotHeard);
    EXPECT_EQ(checks.tracks()[1].verdict, Verdict::NotHeard);
    EXPECT_EQ(checks.disc().verdict, Verdict::Checking);
    EXPECT_EQ(checks.disc().percentHeard, 33);
    asked = h.server.requests().size();
    EXPECT_EQ(asked, 2);
    }

    DiscChecks again(h.options);
    ASSERT_TRUE(again.enabled()) << "the choice is remembered";
    MediaControl &M2 = h.open(QString::fromStdString((std::filesystem::path(h.images.path().toStdString()) / "disc.cue").string()));
    again.follow(M2.device());
    h.playFrom(1);
    ASSERT_TRUE(h.settles(again));
    EXPECT_EQ(again.disc().verdict, Verdict::Accurate);
    EXPECT_EQ(h.server.requests().size(), asked);
    EXPECT_TRUE(again.report().contains(QStringLiteral("AccurateRip")));
}

struct ShapeCase {
    const char *name;
    std::vector<test::ReferenceTrack> layout;
};

class DiscShapes : public ::testing::TestWithParam<ShapeCase> {};

// An enhanced CD (its audio ends a session's gap before its data track, its ids take the data
// session's lead-out), a disc whose first track is data, and a one-track disc (both ends left
// out of its sums) are each told "Accurate" against records written from their images.
TEST_P(DiscShapes, EveryAudioTrackIsCheckedByItsPosition)
{
    ChecksHarness h(test::noiseReferenceDisc(GetParam().layout, 12));
    const auto sums = test::referenceSums(h.disc);
    h.serveRecord({FakeMusicBrainz::json(bytesOf(test::referenceRecord(h.disc, {blockOf(sums, 3, false)})))});
    h.serveCtdb({FakeMusicBrainz::json(QByteArray::fromStdString(test::referenceCtdbReply(h.disc, 2)))});
    DiscChecks checks(h.options);
    checks.setEnabled(true);
    MediaControl &M = h.openImage();
    checks.follow(M.device());
    int firstAudio = 1;
    while (GetParam().layout[static_cast<std::size_t>(firstAudio - 1)].data)
        ++firstAudio;
    h.playFrom(firstAudio);
    ASSERT_TRUE(h.settles(checks, 15000));
    ASSERT_EQ(checks.tracks().size(), sums.size());
    for (const TrackCheck &t : checks.tracks()) {
        SCOPED_TRACE(t.number);
        EXPECT_EQ(t.verdict, Verdict::Accurate);
        EXPECT_EQ(t.accurateRip.v1Confidence, 3);
        EXPECT_EQ(t.ctdb.confidence, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Discs, DiscShapes,
                         ::testing::Values(ShapeCase{"enhanced", {{0, 90}, {0, 80}, {0, 300, true}}},
                                           ShapeCase{"dataFirst", {{0, 200, true}, {0, 90}, {0, 80}}},
                                           ShapeCase{"oneTrack", {{0, 120}}}),
                         [](const auto &info) { return std::string(info.param.name); });

constexpr const char *kDevice = "/dev/sr8";

std::vector<std::byte> offsetRow(int offset, const std::string &name)
{
    std::vector<std::byte> row(69);
    row[0] = static_cast<std::byte>(offset & 0xff);
    row[1] = static_cast<std::byte>((offset >> 8) & 0xff);
    std::memcpy(row.data() + 2, name.data(), name.size());
    row[35] = std::byte{20};
    return row;
}

struct OffsetCase {
    const char *name;
    bool listKnowsTheDrive;
    bool recordHasFrame450;
    Verdict verdict;
    std::optional<int> offset;
    OffsetSource source;
    bool scratchOnTrack2 = false;  // damage the drive flags in C2 pointers, concealed as it plays
};

class FakeCdromChecks : public test::FakeCdromTest, public ::testing::WithParamInterface<OffsetCase> {};

// On a drive that reads six samples early: the offset known from the databases' list, found
// on the disc from its record, or not to be had; told "Accurate" only where it is corrected.
TEST_P(FakeCdromChecks, ADriveWithAnOffsetOfPlusSix)
{
    const OffsetCase &c = GetParam();
    ChecksHarness h(test::noiseReferenceDisc({{0, 520}, {0, 480}, {0, 500}, {0, 470}}, 9));
    const auto sums = test::referenceSums(h.disc);
    h.serveRecord({FakeMusicBrainz::json(bytesOf(test::referenceRecord(h.disc, {blockOf(sums, 4, false, c.recordHasFrame450)})))});
    h.serveCtdb({FakeMusicBrainz::status(404)});
    std::vector<std::byte> list = offsetRow(48, "HL-DT-ST - DVDRAM GH24NSD1");
    if (c.listKnowsTheDrive) {
        const auto row = offsetRow(6, "PLEXTOR - DVDR   PX-716A");
        list.insert(list.end(), row.begin(), row.end());
    }
    h.server.answerPath(QStringLiteral("/accuraterip/DriveOffsets.bin"), {FakeMusicBrainz::json(bytesOf(list))});
    const auto cue = test::writeReferenceImage(h.images.path().toStdString(), "disc", h.disc);
    m_control->addDrive(kDevice);
    m_control->identity(kDevice, "PLEXTOR", "DVDR   PX-716A");
    m_control->readOffset(kDevice, 6);
    m_control->insert(kDevice, cue);
    if (c.scratchOnTrack2)
        m_control->damage(kDevice, 700, 3, 20);

    DiscChecks checks(h.options);
    checks.setEnabled(true);
    MediaControl &M = h.open(QString::fromLatin1(kDevice));
    checks.follow(M.device());
    // The offset is settled before the play, as the list and the record come in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.server.requests().size() >= 3; }, 8000));
    QTest::qWait(400);
    h.playFrom(1);
    ASSERT_TRUE(h.settles(checks, 15000));
    EXPECT_EQ(checks.readOffset(), c.offset);
    EXPECT_EQ(checks.offsetSource(), c.source);
    for (const TrackCheck &t : checks.tracks()) {
        SCOPED_TRACE(t.number);
        if (c.scratchOnTrack2 && t.number == 2) {
            EXPECT_EQ(t.verdict, Verdict::CannotVerify);
            EXPECT_EQ(t.why, Unverifiable::Concealed);
            continue;
        }
        EXPECT_EQ(t.verdict, c.verdict);
        if (c.verdict == Verdict::Accurate) {
            EXPECT_EQ(t.sums.v1, sums[static_cast<std::size_t>(t.position - 1)].v1);
        }
    }

    // Kept for the drive's model: the next disc needs neither list nor search.
    if (c.offset) {
        DiscChecks next(h.options);
        next.follow(M.device());
        EXPECT_EQ(next.readOffset(), c.offset);
        EXPECT_EQ(next.offsetSource(), OffsetSource::Settings);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, FakeCdromChecks,
    ::testing::Values(OffsetCase{"known", true, true, Verdict::Accurate, 6, OffsetSource::DriveList},
                      OffsetCase{"found", false, true, Verdict::Accurate, 6, OffsetSource::FoundOnDisc},
                      OffsetCase{"unknown", false, false, Verdict::CannotVerify, std::nullopt, OffsetSource::Unknown},
                      OffsetCase{"scratchConcealed", true, true, Verdict::Accurate, 6, OffsetSource::DriveList, true}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rondalin
