// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/lookup_status.h"

#include <QCoreApplication>

namespace rondalin {

namespace {

// The texts in the user's language; lupdate finds them by this class's context.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(rondalin::LookupStatus)
};

// Each way the service cannot be reached, said the same way and then why.
ReasonWords unreachable(const char *why)
{
    return {Words::tr("Offline"),
            Words::tr("MusicBrainz could not be reached: %1. "
                      "The titles are asked for again in two minutes, and whenever this disc is read.")
                .arg(Words::tr(why)),
            true};
}

}  // namespace

ReasonWords lookupWords(LookupStatus status)
{
    switch (status) {
    case LookupStatus::Idle:
        break;
    case LookupStatus::LookingUp:
        return {Words::tr("Lookup"), Words::tr("Looking up this disc's titles at MusicBrainz."), false};
    case LookupStatus::FoundInCache:
        return {Words::tr("Titles"), Words::tr("Titles found in the cache of earlier lookups."), false};
    case LookupStatus::Found:
        return {Words::tr("Titles"), Words::tr("Titles found at MusicBrainz."), false};
    case LookupStatus::NotFound:
        return {Words::tr("Unknown"), Words::tr("MusicBrainz does not know this disc."), true};
    case LookupStatus::Offline:
        return unreachable(QT_TRANSLATE_NOOP("rondalin::LookupStatus", "this computer seems to be offline"));
    case LookupStatus::Refused:
        return unreachable(QT_TRANSLATE_NOOP("rondalin::LookupStatus", "the connection was refused"));
    case LookupStatus::TimedOut:
        return unreachable(QT_TRANSLATE_NOOP("rondalin::LookupStatus", "it did not answer in time"));
    case LookupStatus::CertificateNotTrusted:
        return unreachable(QT_TRANSLATE_NOOP("rondalin::LookupStatus", "its certificate is not trusted here"));
    case LookupStatus::Unreachable:
        return unreachable(QT_TRANSLATE_NOOP("rondalin::LookupStatus", "the connection broke"));
    case LookupStatus::Busy:
        return {Words::tr("Busy"),
                Words::tr("MusicBrainz is busy: no titles this time. Forget this disc's titles to ask again later."),
                true};
    case LookupStatus::BadAnswer:
        return {Words::tr("No titles"), Words::tr("MusicBrainz's answer could not be taken: no titles this time."),
                true};
    }
    return {};
}

ReasonWords unsavedChoiceWords(bool on)
{
    return {Words::tr("Unsaved"),
            on ? Words::tr("Online lookups were turned on, but the choice could not be saved: they stay on until the "
                           "player ends, and the next start has them off.")
               : Words::tr("Online lookups were turned off, but the choice could not be saved: they stay off until the "
                           "player ends, but the next start turns them on again."),
            true};
}

}  // namespace rondalin
