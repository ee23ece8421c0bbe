// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "disc/disc_text.h"

namespace rondalin {

enum class LookupResult { Found, NotFound, Failed };

// Why a lookup failed, as far as the connection tells.
enum class LookupFailure {
    None,
    Offline,                // no route, no name service, no network at all
    Refused,                // the server's machine refused the connection
    TimedOut,               // no whole answer in time
    CertificateNotTrusted,  // the server's certificate is not one this computer trusts
    Unreachable,            // the connection broke for another reason
    Busy,                   // the service asked us to wait (503, 429), and went on asking
    BadAnswer,              // an answer we cannot take: another status, too large, unreadable
};

struct LookupAnswer {
    QString discId;
    LookupResult result = LookupResult::Failed;
    DiscText text;  // for Found
    QString note;   // for NotFound and Failed: a few words on what happened, to show
    LookupFailure failure = LookupFailure::None;  // for Failed
};

}  // namespace rondalin
