// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include <gtest/gtest.h>

#include "verify/read_offset_search.h"
#include "verify/reference_rips.h"

namespace rondalin {
namespace {

using test::ReferenceBlock;
using test::ReferenceDisc;

DiscLayout layoutOf(const ReferenceDisc &disc)
{
    DiscLayout layout;
    for (std::size_t i = 0; i < disc.tracks.size(); ++i)
        layout.tracks.push_back({static_cast<int>(i) + 1, disc.tracks[i].firstLsn, !disc.tracks[i].data});
    layout.leadOutLsn = disc.leadOut();
    return layout;
}

// A drive with read offset `offset` over the disc: asked for sample p it gives the disc's p - offset.
RawSectorReader driveWithOffset(const ReferenceDisc &disc, int offset)
{
    return [&disc, offset](std::int32_t lsn, int count) -> std::optional<std::vector<std::uint32_t>> {
        std::vector<std::uint32_t> samples(static_cast<std::size_t>(count) * 588);
        const std::int64_t total = static_cast<std::int64_t>(disc.image.size() / 4);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::int64_t at = std::int64_t{lsn} * 588 + static_cast<std::int64_t>(i) - offset;
            if (at >= 0 && at < total)
                std::memcpy(&samples[i], disc.image.data() + at * 4, 4);
        }
        return samples;
    };
}

struct OffsetCase {
    const char *name;
    int driveOffset;
    int tracksWithData;  // of four
    std::optional<int> found;
};

class ReadOffsetSearch : public ::testing::TestWithParam<OffsetCase> {};

// The drive's offset is found from sector 450 of one track and confirmed on two more; with
// sums for only two tracks it stays unknown.
TEST_P(ReadOffsetSearch, FoundWhereThreeTracksAgree)
{
    const OffsetCase &c = GetParam();
    static const ReferenceDisc disc = test::noiseReferenceDisc({{0, 600}, {0, 500}, {0, 470}, {0, 700}}, 5);
    const auto sums = test::referenceSums(disc);
    ReferenceBlock block;
    for (int k = 0; k < 4; ++k) {
        const bool has = k < c.tracksWithData;
        block.confidence.push_back(has ? 5 : 0);
        block.crc.push_back(has ? sums[static_cast<std::size_t>(k)].v1 : 0);
        block.frame450.push_back(has ? sums[static_cast<std::size_t>(k)].frame450 : 0);
    }
    const std::vector<std::byte> record = test::referenceRecord(disc, {block});
    const auto blocks = parseAccurateRipRecord(record);
    ASSERT_TRUE(blocks);
    const DiscLayout layout = layoutOf(disc);
    const auto id = accurateRipDiscId(layout);
    ASSERT_TRUE(id);
    EXPECT_EQ(accurateRipRecordPath(*id), test::referenceRecordPath(disc));
    const auto spans = audioTrackSpans(layout);
    EXPECT_EQ(findReadOffset(spans, *blocks, *id, driveWithOffset(disc, c.driveOffset)), c.found);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOffsetSearch,
                         ::testing::Values(OffsetCase{"plus6", 6, 4, 6}, OffsetCase{"minus1164", -1164, 4, -1164},
                                           OffsetCase{"zero", 0, 3, 0}, OffsetCase{"plus667", 667, 4, 667},
                                           OffsetCase{"twoTracksOnly", 6, 2, std::nullopt},
                                           OffsetCase{"beyondTheSearch", 2990, 4, std::nullopt}),
                         [](const auto &info) { return std::string(info.param.name); });

std::vector<std::byte> offsetRow(int offset, const std::string &name, int submissions)
{
    std::vector<std::byte> row(69);
    row[0] = static_cast<std::byte>(offset & 0xff);
    row[1] = static_cast<std::byte>((offset >> 8) & 0xff);
    std::memcpy(row.data() + 2, name.data(), std::min<std::size_t>(name.size(), 32));
    row[35] = static_cast<std::byte>(submissions);
    return row;
}

TEST(DriveOffsetList, RowsAreMatchedOnVendorAndModelAndACutListIsRefused)
{
    std::vector<std::byte> list;
    for (const auto &row : {offsetRow(6, "SIMULATE - CD-ROM SIMULATOR", 40), offsetRow(-472, "- CDDVDW SH-224DB", 9),
                            offsetRow(30000, "BROKEN - ROW", 1), offsetRow(667, "PLEXTOR - DVDR   PX-716A", 200)})
        list.insert(list.end(), row.begin(), row.end());
    const auto parsed = parseDriveOffsets(list);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->size(), 3u);
    EXPECT_EQ(knownOffsetOf(*parsed, "simulate", "CD-ROM Simulator "), 6);
    EXPECT_EQ(knownOffsetOf(*parsed, "TSSTcorp", "CDDVDW SH-224DB"), -472);
    EXPECT_EQ(knownOffsetOf(*parsed, "PLEXTOR", "DVDR   PX-716A"), 667);
    EXPECT_EQ(knownOffsetOf(*parsed, "PLEXTOR", "PX-716A"), std::nullopt);
    EXPECT_EQ(knownOffsetOf(*parsed, "OTHER", "CD-ROM SIMULATOR"), std::nullopt);
    EXPECT_EQ(knownOffsetOf(*parsed, "BROKEN", "ROW"), std::nullopt);
    EXPECT_FALSE(parseDriveOffsets(std::span(list).first(list.size() - 1)));
    EXPECT_FALSE(parseDriveOffsets({}));
}

}  // namespace
}  // namespace rondalin
