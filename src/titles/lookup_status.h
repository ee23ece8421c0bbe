// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "disc/reason.h"

namespace rondalin {

// What the lookup of titles online is doing for the disc in the drive.
enum class LookupStatus {
    Idle,          // off, or nothing to look up (no disc, a disc with CD-TEXT of its own)
    LookingUp,
    FoundInCache,
    Found,         // just now, at the service
    NotFound,
    Offline,
    Refused,
    TimedOut,
    CertificateNotTrusted,
    Unreachable,
    Busy,
    BadAnswer,
};

// In words, as the status bar's note shows a reason: a word for the mark and a sentence.
// Empty for Idle.
ReasonWords lookupWords(LookupStatus status);

// In the same words: the choice of looking titles up online (`on`) holds for this run but could
// not be saved, so the next start takes the other.
ReasonWords unsavedChoiceWords(bool on);

}  // namespace rondalin
