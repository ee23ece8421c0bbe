// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "checks/disc_checks.h"

class QObject;

namespace rondalin {

class StatusBar;
class TrackPresenter;

// The words of the checks against other rips. They say agreement with other rips, never
// proof, and what is missing when there is no verdict.
struct CheckWords {
    QString mark;      // beside the status text: a word or two
    QString sentence;  // told, in the bar's description and tooltip
    bool trouble = false;
};
CheckWords discCheckWords(const DiscCheck &disc);
// After a track's description ("agrees with other rips"); empty while it is not checked.
QString trackCheckWords(const TrackCheck &track);
// Announced once when a track's verdict arrives: "Track 3 agrees with other rips".
QString trackVerdictSentence(const TrackCheck &track);
// The verdict alone, for the Verification table.
QString verdictWord(const TrackCheck &track);

// The checks where the user looks: the status bar's note (its progress never announced), each
// track's verdict after its button's description, and each verdict announced when it arrives.
void showChecks(StatusBar &bar, DiscChecks &checks, TrackPresenter &presenter, QObject *context);

}  // namespace rondalin
