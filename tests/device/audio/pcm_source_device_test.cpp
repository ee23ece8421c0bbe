/*
 * Reads from a PcmSourceDevice as an audio reader would and checks what read(), atEnd() and
 * readyRead tell that reader as the source flows, stalls or ends. A read of 0 bytes means the end
 * only when atEnd() is true; otherwise the source is starved or the device is resting, and
 * readyRead says when to try again. cancelRetry() calls off either wait. The timed tests depend on
 * spinFor() and spinUntil() to let the device's signals arrive.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include <QObject>

#include "device/audio/pcm_source_device.h"
#include "support/event_wait.h"
#include "support/tone_source.h"

using namespace rondalin;
using namespace rondalin::testing;
using namespace std::chrono_literals;

namespace {

// Gives a fixed number of bytes, then ends.
class ByteSource : public PcmSource {
public:
    explicit ByteSource(std::size_t size) : m_left(size) {}
    // The source counts as exhausted as soon as its last byte leaves, not at the next empty pull:
    // with 10 bytes left and room for 64, it gives 10 and is finished.
    std::size_t pull(std::span<std::byte> out) override
    {
        const std::size_t n = std::min(out.size(), m_left);
        std::fill_n(out.begin(), n, std::byte{0x11});
        m_left -= n;
        return n;
    }
    bool exhausted() const override { return m_left == 0; }

private:
    std::size_t m_left;
};

}  // namespace

TEST(PcmSourceDevice, HandsOutWholeFramesInTheSourcesOrder)
{
    ToneSource source({{1000, 3000}});
    source.limitPull(7);  // pulls that split frames
    PcmSourceDevice device(source);

    std::vector<char> all;
    // 1003 is not a multiple of 4, so a read can fill at most 1000 bytes of it.
    char buffer[1003];
    while (!device.atEnd()) {
        const qint64 n = device.read(buffer, sizeof buffer);
        ASSERT_GE(n, 0);
        EXPECT_EQ(n % 4, 0);
        all.insert(all.end(), buffer, buffer + n);
    }
    ASSERT_EQ(all.size(), 3000u * 4);
    EXPECT_EQ(device.bytesHandedOut(), 3000 * 4);
    for (std::int64_t frame = 0; frame < 3000; ++frame) {
        const auto at = static_cast<std::size_t>(frame * 4);
        // Puts the sample together low byte first. Where char is signed, a low byte of 0x80 or
        // more would spoil the high byte without the unsigned casts.
        const auto left = static_cast<std::int16_t>(std::uint8_t(all[at]) | std::uint8_t(all[at + 1]) << 8);
        ASSERT_EQ(left, source.sampleAt(frame)) << frame;
    }
}

TEST(PcmSourceDevice, DropsAPartFrameAtTheVeryEnd)
{
    ByteSource source(10);
    PcmSourceDevice device(source);
    char buffer[64];
    // Ten bytes are two frames of 4 and 2 bytes over, which can never become a frame.
    EXPECT_EQ(device.read(buffer, sizeof buffer), 8);
    EXPECT_TRUE(device.atEnd());
    EXPECT_EQ(device.read(buffer, sizeof buffer), 0);
    EXPECT_EQ(device.bytesHandedOut(), 8);
}

TEST(PcmSourceDevice, AStarvedSourceIsLookedAtAgainLater)
{
    ToneSource source({{1000, 4410}});
    source.stallAt(0, 50ms);
    PcmSourceDevice device(source);
    int announced = 0;
    QObject::connect(&device, &QIODevice::readyRead, &device, [&] { ++announced; });

    char buffer[4096];
    EXPECT_EQ(device.read(buffer, sizeof buffer), 0);
    EXPECT_FALSE(device.atEnd());
    ASSERT_TRUE(spinUntil([&] { return announced > 0; }, 5s));
    // Announced once per empty read: no wake-ups while nobody reads.
    spinFor(4 * std::chrono::milliseconds(PcmSourceDevice::kStarvedRetryMs));
    EXPECT_EQ(announced, 1);

    ASSERT_TRUE(spinUntil([&] { return device.read(buffer, sizeof buffer) > 0; }, 5s));
}

TEST(PcmSourceDevice, ACancelledLookStaysQuiet)
{
    ToneSource source({{1000, 4410}});
    source.stallAt(0, 10s);
    PcmSourceDevice device(source);
    int announced = 0;
    QObject::connect(&device, &QIODevice::readyRead, &device, [&] { ++announced; });

    char buffer[4096];
    EXPECT_EQ(device.read(buffer, sizeof buffer), 0);
    device.cancelRetry();
    // Four retry periods leave time for a look that was not cancelled to show itself.
    spinFor(4 * std::chrono::milliseconds(PcmSourceDevice::kStarvedRetryMs));
    EXPECT_EQ(announced, 0);
}

TEST(PcmSourceDevice, RestsOnceTheReaderIsFullAndAnnouncesTheNextRefill)
{
    ToneSource source({{1000, 44100}});
    PcmSourceDevice device(source);
    qint64 room = 10000;
    device.restBetweenRefills([&] { return room; }, 1000, 40ms);
    int announced = 0;
    QObject::connect(&device, &QIODevice::readyRead, &device, [&] { ++announced; });

    char buffer[4000];
    // 10000 of room less 4000 read leaves plenty: no rest yet.
    EXPECT_EQ(device.read(buffer, sizeof buffer), 4000);
    room = 4500;
    EXPECT_EQ(device.read(buffer, sizeof buffer), 4000);  // leaves 500: full
    room = 8000;
    // There is room for 8000 again, but a rest ends by time and not by room, so this read has to
    // fall within the 40 ms.
    EXPECT_EQ(device.read(buffer, sizeof buffer), 0) << "read while resting";
    EXPECT_FALSE(device.atEnd());
    EXPECT_EQ(device.bytesHandedOut(), 8000);

    ASSERT_TRUE(spinUntil([&] { return announced > 0; }, 5s));
    EXPECT_EQ(device.read(buffer, sizeof buffer), 4000);
}

TEST(PcmSourceDevice, CancellingEndsARest)
{
    ToneSource source({{1000, 44100}});
    PcmSourceDevice device(source);
    device.restBetweenRefills([] { return qint64{0}; }, 1000, 10s);
    char buffer[4000];
    // The room is weighed after the read and does not limit it: with 0 reported, 4000 bytes still
    // come, and 0 less 4000 is under the 1000 mark, so the rest begins.
    EXPECT_EQ(device.read(buffer, sizeof buffer), 4000);
    EXPECT_EQ(device.read(buffer, sizeof buffer), 0);
    device.cancelRetry();
    EXPECT_EQ(device.read(buffer, sizeof buffer), 4000);
}
