// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "verify/accuraterip.h"
#include "verify/ctdb.h"
#include "verify/heard_disc.h"
#include "verify/dotnet_noise.h"

namespace rondalin {
namespace {

constexpr std::size_t kSector = 2352;

DiscLayout audioDisc(std::vector<std::int32_t> starts, std::int32_t leadOut)
{
    DiscLayout layout;
    for (std::size_t i = 0; i < starts.size(); ++i)
        layout.tracks.push_back({static_cast<int>(i) + 1, starts[i], true});
    layout.leadOutLsn = leadOut;
    return layout;
}

std::vector<std::uint32_t> samplesOf(std::span<const std::byte> bytes)
{
    std::vector<std::uint32_t> samples(bytes.size() / 4);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
    return samples;
}

// The published ids, from tables of contents alone.
TEST(AccurateRipIds, PublishedDiscsAreFiledWhereTheDatabaseKeepsThem)
{
    struct Row {
        const char *name;
        DiscLayout layout;
        const char *path;
    };
    const DiscLayout cdtoc = audioDisc({0x96 - 150, 0x2D2B - 150, 0x6256 - 150, 0xB327 - 150}, 0xD84A - 150);
    const std::vector<Row> rows = {
        {"Bach", audioDisc({33, 5225, 7390, 23380, 35608, 49820, 69508, 87733, 106333, 139495, 157863, 198495, 213368,
                            225320, 234103},
                           253038),
         "8/7/1/dBAR-015-001b9178-014be24e-b40d2d0f.bin"},
        {"three tracks", audioDisc({32, 96985, 166422}, 264957), "c/0/0/dBAR-003-0008100c-001ac008-190dcc03.bin"},
        {"cdtoc", cdtoc, "a/9/8/dBAR-004-0002189a-00087f33-1f02e004.bin"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto id = accurateRipDiscId(row.layout);
        ASSERT_TRUE(id);
        EXPECT_EQ(accurateRipRecordPath(*id), row.path);
    }
    EXPECT_EQ(ctdbTocId(cdtoc), QStringLiteral("VukMWWItblELRM.CEFpXxw0FlME-"));
}

// The audio tracks are counted by position and end where the audio does; the ids take the last
// session's lead-out, the CDDB id every track.
TEST(AccurateRipIds, DataTracksAreLeftOutByPositionAndTheAudioEndsBeforeASecondSession)
{
    DiscLayout enhanced = audioDisc({0, 15000, 30000}, 80000);
    enhanced.tracks.push_back({4, 60000, false});
    const auto spans = audioTrackSpans(enhanced);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans.back().endLsn, 60000 - kSessionGapSectors);
    EXPECT_TRUE(spans.back().last);
    const auto id = accurateRipDiscId(enhanced);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->id1, 0u + 15000 + 30000 + 80000);
    EXPECT_EQ(id->id2, 1u * 1 + 15000 * 2 + 30000 * 3 + 80000u * 4);
    EXPECT_EQ(id->cddb & 0xff, 4u);
    enhanced.audioEndLsn = 48000;
    EXPECT_EQ(audioTrackSpans(enhanced).back().endLsn, 48000);

    DiscLayout dataFirst = audioDisc({11400, 20000}, 40000);
    dataFirst.tracks.insert(dataFirst.tracks.begin(), LayoutTrack{1, 0, false});
    const auto mixed = accurateRipDiscId(dataFirst);
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->audioTracks, 2);
    EXPECT_EQ(mixed->id2, 11400u * 1 + 20000u * 2 + 40000u * 3);
    EXPECT_EQ(audioTrackSpans(dataFirst).front().endLsn, 20000);
    EXPECT_TRUE(audioTrackSpans(dataFirst).front().first);

    EXPECT_TRUE(audioTrackSpans(audioDisc({100, 50}, 200)).empty());
    EXPECT_FALSE(accurateRipDiscId(DiscLayout{}));
}

struct NoiseDisc {
    DiscLayout layout;
    std::vector<std::byte> image;  // from LBA 0
};

NoiseDisc noiseDisc(std::int32_t seed, std::vector<std::int32_t> starts, std::int32_t leadOut)
{
    test::DotNetNoise noise(seed);
    return {audioDisc(std::move(starts), leadOut), noise.bytes(static_cast<std::size_t>(leadOut) * kSector)};
}

// The published sums over .NET's noise, as whole tracks and as sectors heard in any order,
// some twice, which must add up to the same.
TEST(AccurateRipSums, PublishedNoiseSumsHoldWholeAndHeardOutOfOrder)
{
    const NoiseDisc disc = noiseDisc(2314, {13, 68, 99}, 136);
    const std::uint32_t v1[] = {3727147246u, 2202235240u, 3752629998u};
    const std::uint32_t v2[] = {3988391122u, 2284845104u, 3841231027u};
    const std::uint32_t ctdb2940[] = {4209773141u, 37001035u, 1024656428u};
    const auto spans = audioTrackSpans(disc.layout);
    ASSERT_EQ(spans.size(), 3u);
    for (std::size_t t = 0; t < spans.size(); ++t) {
        SCOPED_TRACE(t);
        const auto bytes = std::span(disc.image).subspan(static_cast<std::size_t>(spans[t].firstLsn) * kSector,
                                                         static_cast<std::size_t>(spans[t].sectors()) * kSector);
        const AccurateRipSums whole = accurateRipSums(samplesOf(bytes), 1, countedSamplesOf(spans[t]));
        EXPECT_EQ(whole.v1, v1[t]);
        EXPECT_EQ(whole.v2, v2[t]);
        // The database's track CRC with guards of five sectors, joined from sectors' CRCs.
        const std::int32_t from = spans[t].first ? 5 : 0;
        const std::int32_t to = spans[t].last ? spans[t].sectors() - 5 : spans[t].sectors();
        std::uint32_t crc = 0;
        for (std::int32_t s = from; s < to; ++s)
            crc = crc32Joined(crc, crc32Of(bytes.subspan(static_cast<std::size_t>(s) * kSector, kSector)), kSector);
        EXPECT_EQ(crc, ctdb2940[t]);
    }

    HeardDisc heard(disc.layout);
    std::vector<std::int32_t> order;
    for (std::int32_t lsn = 0; lsn < 136; ++lsn)
        order.push_back(lsn);
    order.insert(order.end(), {20, 21, 70, 120});  // heard again, the same
    std::mt19937 shuffle(7);
    std::shuffle(order.begin(), order.end(), shuffle);
    for (const std::int32_t lsn : order)
        heard.hear(lsn, std::span(disc.image).subspan(static_cast<std::size_t>(lsn) * kSector, kSector), false);
    const HeardDiscState state = heard.state();
    ASSERT_EQ(state.tracks.size(), 3u);
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_TRUE(state.tracks[t].checkable());
        EXPECT_EQ(state.tracks[t].sums, (AccurateRipSums{v1[t], v2[t]}));
    }
    EXPECT_TRUE(state.ctdbDiscCrc);
}

TEST(AccurateRipSums, SilenceSumsToNothingAndATrackWithoutSector450HasNoFrame450)
{
    const DiscLayout layout = audioDisc({0}, 20);
    HeardDisc heard(layout);
    const std::vector<std::byte> silence(20 * kSector);
    heard.hear(0, silence, false);
    const HeardTrack track = heard.state().tracks.at(0);
    EXPECT_TRUE(track.checkable());
    EXPECT_EQ(track.sums, AccurateRipSums{});
    EXPECT_EQ(track.frame450, 0u);
}

// The database's disc CRC over one 10-minute track of noise, heard sector by sector.
TEST(CtdbSums, PublishedDiscCrcOfOneTrack)
{
    const NoiseDisc disc = noiseDisc(2423, {0}, 45000);
    HeardDisc heard(disc.layout);
    for (std::int32_t lsn = 0; lsn < 45000; lsn += 75)
        heard.hear(lsn, std::span(disc.image).subspan(static_cast<std::size_t>(lsn) * kSector, 75 * kSector), false);
    const HeardDiscState state = heard.state();
    ASSERT_TRUE(state.ctdbDiscCrc);
    EXPECT_EQ(*state.ctdbDiscCrc, 2278257733u);
    // One track: its CRC is the disc's.
    EXPECT_EQ(state.tracks.at(0).ctdbCrc, state.ctdbDiscCrc);
}

// The published frame-450 sums of the second track at three shifts, and the slide finds each.
TEST(AccurateRipSums, Frame450AtPublishedShiftsAndFoundBySliding)
{
    const NoiseDisc disc = noiseDisc(2314, {0, 136}, 886);
    const std::vector<std::uint32_t> samples = samplesOf(disc.image);
    const std::size_t centre = (136 + kFrame450Sector) * kSamplesPerSector;
    const std::pair<int, std::uint32_t> published[] = {{0, 2224430043u}, {55, 1912726337u}, {-3, 1251460151u}};
    for (const auto &[shift, sum] : published) {
        SCOPED_TRACE(shift);
        EXPECT_EQ(frame450Sum(std::span(samples).subspan(centre + static_cast<std::size_t>(std::ptrdiff_t{shift}), 588)), sum);
        EXPECT_EQ(frame450Shifts(samples, centre, 2940, sum), std::vector<int>{shift});
    }
    // Near the image's ends the slide stays inside it.
    EXPECT_TRUE(frame450Shifts(samples, 10, 2940, 1).size() <= 1);
    EXPECT_TRUE(frame450Shifts(samples, samples.size() - 100, 2940, 1).size() <= 1);
}

std::vector<std::byte> hexBytes(const char *hex)
{
    std::vector<std::byte> bytes;
    for (const char *p = hex; *p;) {
        if (*p == ' ' || *p == '|') {
            ++p;
            continue;
        }
        bytes.push_back(static_cast<std::byte>(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return bytes;
}

const char *const kTwoBlockRecord =
    "02 1cf20000 f87e0200 02100205 | 0c 05c74f28 a4f8973b | 14 2ef3c19c de0055dc"
    "02 1cf20000 f87e0200 02100205 | 07 abf977dc 00000000 | 07 c3d297dd 00000000";

// The published two-block record: one block of v1 sums, one of v2, both tracks found.
TEST(AccurateRipRecord, PublishedRecordMatchesV1AndV2AndEveryCutIsRefused)
{
    const std::vector<std::byte> record = hexBytes(kTwoBlockRecord);
    ASSERT_EQ(record.size(), 62u);
    const auto blocks = parseAccurateRipRecord(record);
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), 2u);
    const AccurateRipDiscId id{2, 0x0000f21c, 0x00027ef8, 0x05021002};
    EXPECT_EQ(blocks->at(0).id, id);
    EXPECT_EQ(blocks->at(0).tracks.at(0).frame450, 0x3b97f8a4u);
    const AccurateRipSums ours[] = {{0x284fc705, 0xdc77f9ab}, {0x9cc1f32e, 0xdd97d2c3}};
    const AccurateRipMatch first = matchAccurateRip(*blocks, id, 1, ours[0]);
    EXPECT_EQ(first.v1Confidence, 12);
    EXPECT_EQ(first.v2Confidence, 7);
    EXPECT_EQ(first.total, 19);
    const AccurateRipMatch second = matchAccurateRip(*blocks, id, 2, ours[1]);
    EXPECT_EQ(second.v1Confidence, 20);
    EXPECT_EQ(second.v2Confidence, 7);
    EXPECT_EQ(frame450sOf(*blocks, id, 1), std::vector<std::uint32_t>{0x3b97f8a4u});

    // Another pressing: in the database, no sum of ours.
    const AccurateRipMatch other = matchAccurateRip(*blocks, id, 1, {1, 2});
    EXPECT_TRUE(other.hasData);
    EXPECT_FALSE(other.matches());
    // Filed under other ids: nothing.
    EXPECT_FALSE(matchAccurateRip(*blocks, {2, 1, 2, 3}, 1, ours[0]).hasData);

    for (std::size_t cut = 1; cut < record.size(); ++cut) {
        if (cut != 31) {
            EXPECT_FALSE(parseAccurateRipRecord(std::span(record).first(cut))) << cut;
        }
    }
    const QByteArray page("<!DOCTYPE html><html><body>Not here</body></html>");
    EXPECT_FALSE(parseAccurateRipRecord(std::as_bytes(std::span(page.constData(), static_cast<std::size_t>(page.size())))));
    EXPECT_FALSE(parseAccurateRipRecord({}));
}

// A track that was concealed, played as silence, heard with two different data or not heard
// to its end is never checkable.
TEST(HeardDiscs, ConcealedSilencedUnstableAndPartialTracks)
{
    const NoiseDisc disc = noiseDisc(99, {0, 30, 60, 90}, 120);
    HeardDisc heard(disc.layout);
    auto sector = [&](std::int32_t lsn) { return std::span(disc.image).subspan(static_cast<std::size_t>(lsn) * kSector, 30 * kSector); };
    heard.hear(0, sector(0), true);
    heard.hear(30, sector(30), false);
    heard.silenced(40, 2);
    heard.hear(60, sector(60), false);
    std::vector<std::byte> changed(sector(60).begin(), sector(60).end());
    changed[kSector * 3 + 1] ^= std::byte{1};
    heard.hear(60, changed, false);
    heard.hear(90, sector(90).first(29 * kSector), false);
    const HeardDiscState state = heard.state();
    EXPECT_TRUE(state.tracks[0].complete());
    EXPECT_TRUE(state.tracks[0].concealed);
    EXPECT_TRUE(state.tracks[1].complete());
    EXPECT_TRUE(state.tracks[1].concealed);
    EXPECT_TRUE(state.tracks[2].unstable);
    EXPECT_EQ(state.tracks[3].heardSectors, 29);
    EXPECT_FALSE(state.tracks[3].complete());
    for (const HeardTrack &track : state.tracks)
        EXPECT_FALSE(track.checkable());
    EXPECT_FALSE(state.ctdbDiscCrc);
    EXPECT_EQ(state.heardSectors, 119);
    // Outside the audio: nothing.
    heard.hear(500, sector(0), false);
    heard.hear(-5, sector(0).first(kSector), false);
    EXPECT_EQ(heard.state().heardSectors, 119);
}

TEST(CtdbReply, EntriesAreReadAndAnythingElseIsRefused)
{
    const QByteArray reply(R"(<?xml version="1.0" encoding="UTF-8"?>
<ctdb xmlns="http://db.cuetools.net/ns/mmd-1.0#" xmlns:ext="http://db.cuetools.net/ns/ext-1.0#">
 <entry id="1" crc32="0a1b2c3d" confidence="9" npar="16" stride="5880" trackcrcs="11111111 22222222 33333333" toc="0:1:2:3"/>
 <entry id="2" crc32="ffffffff" confidence="3" stride="5880"/>
 <entry id="3" crc32="nothex!!" confidence="3"/>
 <metadata source="x"><track name="a"/></metadata>
</ctdb>)");
    const auto entries = parseCtdbReply(reply);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ(entries->at(0).crc, 0x0a1b2c3du);
    EXPECT_EQ(entries->at(0).trackCrcs, (std::vector<std::uint32_t>{0x11111111, 0x22222222, 0x33333333}));
    EXPECT_EQ(matchCtdbDisc(*entries, 0x0a1b2c3d).confidence, 9);
    EXPECT_EQ(matchCtdbDisc(*entries, 0x0a1b2c3d).total, 12);
    const CtdbMatch track = matchCtdbTrack(*entries, 2, 3, 0x22222222);
    EXPECT_EQ(track.confidence, 9);
    EXPECT_EQ(track.total, 9);
    EXPECT_EQ(matchCtdbTrack(*entries, 4, 3, 0x22222222).total, 0);

    EXPECT_FALSE(parseCtdbReply("<html><body>Service unavailable</body></html>"));
    EXPECT_FALSE(parseCtdbReply("<ctdb><entry crc32=\"0a1b2c3d\" confidence=\"1\"/></ctdb>"));
    EXPECT_FALSE(parseCtdbReply(reply.left(reply.size() / 2)));
    EXPECT_FALSE(parseCtdbReply(""));
}

}  // namespace
}  // namespace rondalin
