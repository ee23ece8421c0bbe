// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/lookup_status.h"

#include <QCoreApplication>

namespace rondalin {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("rondalin::LookupStatus", text);
}

// Each way the service cannot be reached, said the same way and then why.
ReasonWords unreachable(const char *why)
{
    return {tr("Offline"),
            tr("MusicBrainz could not be reached: %1. The titles are looked up again the next time this disc is read.")
                .arg(tr(why)),
            true};
}

}  // namespace

ReasonWords lookupWords(LookupStatus status)
{
    switch (status) {
    case LookupStatus::Idle:
        break;
    case LookupStatus::LookingUp:
        return {tr("Lookup"), tr("Looking up this disc's titles at MusicBrainz."), false};
    case LookupStatus::FoundInCache:
        return {tr("Titles"), tr("Titles found in the cache of earlier lookups."), false};
    case LookupStatus::Found:
        return {tr("Titles"), tr("Titles found at MusicBrainz."), false};
    case LookupStatus::NotFound:
        return {tr("Unknown"), tr("MusicBrainz does not know this disc."), true};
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
        return {tr("Busy"), tr("MusicBrainz is busy: no titles this time. Forget this disc's titles to ask again later."), true};
    case LookupStatus::BadAnswer:
        return {tr("No titles"), tr("MusicBrainz's answer could not be taken: no titles this time."), true};
    }
    return {};
}

}  // namespace rondalin
