// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/track_label_table.h"

namespace rondalin {

QString TrackLabelTable::at(int index) const
{
    if (index < 0 || index >= kSize)
        return {};
    return m_labels[static_cast<std::size_t>(index)];
}

void TrackLabelTable::set(int index, const QString &label)
{
    if (index < 0 || index >= kSize)
        return;
    m_labels[static_cast<std::size_t>(index)] = label;
}

}  // namespace rondalin
