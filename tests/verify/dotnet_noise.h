// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace rondalin::test {

// The noise the databases' published test sums were computed over: the bytes of .NET's
// System.Random(seed), a subtractive generator (Knuth's, after Numerical Recipes' ran3), each
// byte the low eight bits of one draw.
class DotNetNoise {
public:
    explicit DotNetNoise(std::int32_t seed)
    {
        constexpr std::int32_t kSeedBase = 161803398;
        const std::int32_t magnitude = seed == INT32_MIN ? INT32_MAX : std::abs(seed);
        std::int32_t current = kSeedBase - magnitude;
        m_table[55] = current;
        std::int32_t step = 1;
        for (int i = 1; i < 55; ++i) {
            const int at = (21 * i) % 55;
            m_table[static_cast<std::size_t>(at)] = step;
            step = current - step;
            if (step < 0)
                step += kModulus;
            current = m_table[static_cast<std::size_t>(at)];
        }
        for (int round = 0; round < 4; ++round) {
            for (int i = 1; i < 56; ++i) {
                std::int32_t &v = m_table[static_cast<std::size_t>(i)];
                v -= m_table[static_cast<std::size_t>(1 + (i + 30) % 55)];
                if (v < 0)
                    v += kModulus;
            }
        }
    }

    std::int32_t next()
    {
        if (++m_first >= 56)
            m_first = 1;
        if (++m_second >= 56)
            m_second = 1;
        std::int32_t value = m_table[static_cast<std::size_t>(m_first)] - m_table[static_cast<std::size_t>(m_second)];
        if (value == kModulus)
            --value;
        if (value < 0)
            value += kModulus;
        m_table[static_cast<std::size_t>(m_first)] = value;
        return value;
    }

    std::vector<std::byte> bytes(std::size_t count)
    {
        std::vector<std::byte> out(count);
        for (std::byte &b : out)
            b = static_cast<std::byte>(next() & 0xff);
        return out;
    }

private:
    static constexpr std::int32_t kModulus = INT32_MAX;
    std::array<std::int32_t, 56> m_table{};
    int m_first = 0;
    int m_second = 21;
};

}  // namespace rondalin::test
