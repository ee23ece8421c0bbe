// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rondalin {

// A single-producer, single-consumer byte ring. The playback reader writes from its own
// thread, the audio output reads on its own (libpulse's, or the window's for the silent clock);
// they share nothing but atomics.
class PcmRingBuffer {
public:
    explicit PcmRingBuffer(std::size_t capacity);

    std::size_t capacity() const { return m_storage.size(); }
    std::size_t available() const;  // bytes ready to read
    std::size_t freeSpace() const;

    // Producer side. Returns the bytes written (less than asked when the ring is full).
    std::size_t write(std::span<const std::byte> data);
    // Producer side, for writing in place: the free space that follows the data without a
    // break (up to the end of the storage), and handing `bytes` of it, from its start, over
    // to the consumer. Bytes not committed are not seen; commit at most what room() gave.
    std::span<std::byte> room();
    void commit(std::size_t bytes);
    // Producer side. Blocks until at least `bytes` are free or `wakeAll()` was called.
    void waitForSpace(std::size_t bytes, const std::atomic<bool> &cancelled);

    // Consumer side. Returns the bytes read.
    std::size_t read(std::span<std::byte> out);

    // Wakes a producer blocked in waitForSpace, so that it can see a cancellation.
    void wakeAll();

private:
    std::vector<std::byte> m_storage;
    std::atomic<std::uint64_t> m_written{0};  // total bytes ever written
    std::atomic<std::uint64_t> m_read{0};     // total bytes ever read
    std::atomic<std::uint32_t> m_wakeups{0};
    std::atomic<std::size_t> m_wakeThreshold{0};  // free space the producer waits for
    std::atomic<bool> m_producerWaiting{false};
};

}  // namespace rondalin
