// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "device/pcm_ring_buffer.h"

using namespace rondalin;

TEST(PcmRingBuffer, WrapsAroundAndRefusesOverflow)
{
    PcmRingBuffer ring(10);
    std::vector<std::byte> in(7), out(10);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = std::byte(i + 1);
    EXPECT_EQ(ring.write(in), 7u);
    EXPECT_EQ(ring.read(std::span(out).first(5)), 5u);
    // Two unread bytes remain and three lie before the end of the storage, so four of these seven
    // go to the front; nine of ten are then used.
    EXPECT_EQ(ring.write(in), 7u);  // crosses the end of the storage
    EXPECT_EQ(ring.write(in), 1u);  // only one byte was left free
    EXPECT_EQ(ring.available(), 10u);
    EXPECT_EQ(ring.read(out), 10u);
    const std::vector<std::byte> expected = {std::byte(6), std::byte(7), std::byte(1), std::byte(2), std::byte(3),
                                             std::byte(4), std::byte(5), std::byte(6), std::byte(7), std::byte(1)};
    EXPECT_EQ(out, expected);
    EXPECT_EQ(ring.read(out), 0u);
}

// Written in place: the room ends at the end of the storage, nothing is seen until committed,
// and the next room starts where the commit ended.
TEST(PcmRingBuffer, RoomWrittenInPlaceIsSeenOnceCommittedAndStopsAtTheEnd)
{
    PcmRingBuffer ring(10);
    std::vector<std::byte> out(10);
    EXPECT_EQ(ring.room().size(), 10u);
    ring.write(std::vector<std::byte>(7, std::byte(1)));
    EXPECT_EQ(ring.read(std::span(out).first(5)), 5u);
    std::span<std::byte> room = ring.room();
    ASSERT_EQ(room.size(), 3u);  // up to the end of the storage, not round it
    std::fill(room.begin(), room.end(), std::byte(2));
    EXPECT_EQ(ring.available(), 2u);
    ring.commit(3);
    EXPECT_EQ(ring.available(), 5u);
    room = ring.room();
    ASSERT_EQ(room.size(), 5u);  // from the start of the storage up to what is unread
    room[0] = std::byte(3);
    ring.commit(1);
    ring.commit(100);  // never more than is free
    EXPECT_EQ(ring.available(), 10u);
    EXPECT_TRUE(ring.room().empty());
    ASSERT_EQ(ring.read(std::span(out).first(6)), 6u);
    const std::vector<std::byte> expected = {std::byte(1), std::byte(1), std::byte(2), std::byte(2), std::byte(2),
                                             std::byte(3)};
    EXPECT_EQ(std::vector<std::byte>(out.begin(), out.begin() + 6), expected);
}

TEST(PcmRingBuffer, ProducerWaitsForSpaceAndSeesEveryByteInOrder)
{
    PcmRingBuffer ring(64);
    std::atomic<bool> cancelled{false};
    constexpr int kTotal = 100000;
    std::thread producer([&] {
        // Chunks of 16 against reads of 5 keep the two sides out of step, and 100000 is 6250 whole
        // chunks, so the counts end together.
        std::vector<std::byte> chunk(16);
        for (int sent = 0; sent < kTotal; sent += 16) {
            for (int i = 0; i < 16; ++i)
                chunk[static_cast<std::size_t>(i)] = std::byte((sent + i) & 0xFF);
            // No other thread writes, so space found here can only grow before the write, which
            // must therefore take all 16 bytes.
            ring.waitForSpace(16, cancelled);
            ASSERT_EQ(ring.write(chunk), 16u);
        }
    });
    std::vector<std::byte> out(5);
    int received = 0;
    while (received < kTotal) {
        const std::size_t got = ring.read(out);
        for (std::size_t i = 0; i < got; ++i)
            ASSERT_EQ(out[i], std::byte((received + static_cast<int>(i)) & 0xFF));
        received += static_cast<int>(got);
    }
    producer.join();
}

TEST(PcmRingBuffer, CancelWakesAWaitingProducer)
{
    PcmRingBuffer ring(8);
    std::atomic<bool> cancelled{false};
    std::vector<std::byte> full(8);
    ring.write(full);
    std::thread producer([&] { ring.waitForSpace(4, cancelled); });
    // Set the flag before waking: a producer woken first could find it still false, sleep again
    // and hang the join.
    cancelled = true;
    ring.wakeAll();
    producer.join();
    EXPECT_EQ(ring.available(), 8u);
}
