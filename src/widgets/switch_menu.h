// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>

namespace rondalin {

// A menu whose switches a screen reader reads with their state, on or off
// (MenuSwitchAccessible); otherwise a plain menu.
class SwitchMenu : public QMenu {
    Q_OBJECT

public:
    using QMenu::QMenu;
};

}  // namespace rondalin
