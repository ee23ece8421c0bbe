// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>

#include <QString>

class QObject;

namespace rondalin {

class CdAudioDevice;
class OnlineTitles;
class StatusBar;

// Why the player is not plainly playing, and what the lookup of titles does, where the user
// looks: the status bar's note (which a screen reader hears once, when it is new) and one line
// on standard error for each that begins, never one a second.
void showReasons(StatusBar &bar, CdAudioDevice &device, OnlineTitles &titles, QObject *context);

// A line for standard error: `sentence` as plainText gives it, so that whatever a name brought
// never reaches a terminal as a command.
QString reasonLine(const QString &sentence);

}  // namespace rondalin
