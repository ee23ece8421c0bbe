// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/pcm_ring_buffer.h"

#include <algorithm>
#include <cstring>

namespace rondalin {

PcmRingBuffer::PcmRingBuffer(std::size_t capacity) : m_storage(std::max<std::size_t>(capacity, 1)) {}

std::size_t PcmRingBuffer::available() const
{
    return static_cast<std::size_t>(m_written.load(std::memory_order_seq_cst)
                                    - m_read.load(std::memory_order_seq_cst));
}

std::size_t PcmRingBuffer::freeSpace() const
{
    return capacity() - available();
}

std::size_t PcmRingBuffer::write(std::span<const std::byte> data)
{
    const std::uint64_t written = m_written.load(std::memory_order_relaxed);
    const std::uint64_t read = m_read.load(std::memory_order_acquire);
    const std::size_t count = std::min(data.size(), capacity() - static_cast<std::size_t>(written - read));
    const std::size_t start = static_cast<std::size_t>(written % capacity());
    const std::size_t first = std::min(count, capacity() - start);
    std::memcpy(m_storage.data() + start, data.data(), first);
    std::memcpy(m_storage.data(), data.data() + first, count - first);
    m_written.store(written + count, std::memory_order_release);
    return count;
}

std::span<std::byte> PcmRingBuffer::room()
{
    const std::uint64_t written = m_written.load(std::memory_order_relaxed);
    const std::uint64_t read = m_read.load(std::memory_order_acquire);
    const std::size_t start = static_cast<std::size_t>(written % capacity());
    const std::size_t free = capacity() - static_cast<std::size_t>(written - read);
    return std::span(m_storage).subspan(start, std::min(free, capacity() - start));
}

void PcmRingBuffer::commit(std::size_t bytes)
{
    const std::uint64_t written = m_written.load(std::memory_order_relaxed);
    const std::uint64_t read = m_read.load(std::memory_order_acquire);
    const std::size_t free = capacity() - static_cast<std::size_t>(written - read);
    m_written.store(written + std::min(bytes, free), std::memory_order_release);
}

std::size_t PcmRingBuffer::read(std::span<std::byte> out)
{
    const std::uint64_t read = m_read.load(std::memory_order_relaxed);
    const std::uint64_t written = m_written.load(std::memory_order_acquire);
    const std::size_t count = std::min(out.size(), static_cast<std::size_t>(written - read));
    if (count == 0)
        return 0;
    const std::size_t start = static_cast<std::size_t>(read % capacity());
    const std::size_t first = std::min(count, capacity() - start);
    std::memcpy(out.data(), m_storage.data() + start, first);
    std::memcpy(out.data() + first, m_storage.data(), count - first);
    m_read.store(read + count, std::memory_order_seq_cst);
    // Wake the producer only once the space it waits for is there, so that a consumer
    // pulling small pieces does not wake it on every pull. The flag and the counters are
    // sequentially consistent: either this side sees the producer waiting, or the producer
    // sees the space this read freed.
    if (m_producerWaiting.load(std::memory_order_seq_cst)
        && freeSpace() >= m_wakeThreshold.load(std::memory_order_seq_cst)) {
        m_producerWaiting.store(false, std::memory_order_seq_cst);
        wakeAll();
    }
    return count;
}

void PcmRingBuffer::waitForSpace(std::size_t bytes, const std::atomic<bool> &cancelled)
{
    const std::size_t wanted = std::min(bytes, capacity());
    m_wakeThreshold.store(wanted, std::memory_order_seq_cst);
    for (;;) {
        // The wake-up count is loaded before the space is looked at: a wake-up after the
        // look changes the count, so the wait below returns at once.
        const std::uint32_t seen = m_wakeups.load(std::memory_order_seq_cst);
        m_producerWaiting.store(true, std::memory_order_seq_cst);
        if (cancelled.load(std::memory_order_seq_cst) || freeSpace() >= wanted) {
            m_producerWaiting.store(false, std::memory_order_seq_cst);
            return;
        }
        m_wakeups.wait(seen, std::memory_order_seq_cst);
    }
}

void PcmRingBuffer::wakeAll()
{
    m_wakeups.fetch_add(1, std::memory_order_seq_cst);
    m_wakeups.notify_all();
}

}  // namespace rondalin
