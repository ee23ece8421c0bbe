// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include <QString>

#include "disc/disc_limits.h"

namespace rondalin {

// The labels of tracks 0 to 99, empty until written. An index outside that range reads as
// an empty label and takes no text, whatever a device or a caption makes of it.
class TrackLabelTable {
public:
    static constexpr int kSize = kMaxTracks + 1;

    QString at(int index) const;
    void set(int index, const QString &label);

private:
    std::array<QString, kSize> m_labels;
};

}  // namespace rondalin
