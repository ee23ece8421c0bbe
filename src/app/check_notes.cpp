// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/check_notes.h"

#include <QCoreApplication>
#include <QObject>

#include "tracklist/track_presenter.h"
#include "widgets/status_bar.h"

namespace rondalin {

namespace {

QString whyWords(Unverifiable why)
{
    switch (why) {
    case Unverifiable::Concealed:
        return QCoreApplication::translate("CheckWords", "part of it was not read for certain (samples concealed or played as silence, or a drive whose reads slip)");
    case Unverifiable::Unstable:
        return QCoreApplication::translate("CheckWords", "a sector read twice gave different data");
    case Unverifiable::OffsetUnknown:
        return QCoreApplication::translate("CheckWords", "the drive's read offset is not known");
    case Unverifiable::LookupFailed:
        return QCoreApplication::translate("CheckWords", "the databases could not be asked or did not answer with a record");
    case Unverifiable::None:
        break;
    }
    return {};
}

}  // namespace

CheckWords discCheckWords(const DiscCheck &disc)
{
    switch (disc.verdict) {
    case Verdict::NotHeard:
        return {};
    case Verdict::Checking:
        return {QCoreApplication::translate("CheckWords", "Checking %1 %").arg(disc.percentHeard),
                QCoreApplication::translate("CheckWords", "%1 % of the disc heard; each track is held against other rips once all of it has been heard.")
                    .arg(disc.percentHeard),
                false};
    case Verdict::Waiting:
        return {QCoreApplication::translate("CheckWords", "Checking %1 %").arg(disc.percentHeard), QCoreApplication::translate("CheckWords", "Waiting for the databases' answer."), false};
    case Verdict::Accurate:
        return {QCoreApplication::translate("CheckWords", "Accurate"), QCoreApplication::translate("CheckWords", "Every track heard agrees with other rips in AccurateRip and the CUETools database."),
                false};
    case Verdict::Differs:
        return {QCoreApplication::translate("CheckWords", "Differs"),
                QCoreApplication::translate("CheckWords", "Some tracks differ from the pressings the databases know: another pressing, or a read that went wrong."),
                true};
    case Verdict::NotInDatabase:
        return {QCoreApplication::translate("CheckWords", "Not in the databases"), QCoreApplication::translate("CheckWords", "The databases know no rip of some tracks to compare with."), false};
    case Verdict::CannotVerify:
        return {QCoreApplication::translate("CheckWords", "Cannot verify"), QCoreApplication::translate("CheckWords", "Cannot verify: %1.").arg(whyWords(disc.why)), true};
    }
    return {};
}

QString verdictWord(const TrackCheck &track)
{
    switch (track.verdict) {
    case Verdict::NotHeard:
        return QCoreApplication::translate("CheckWords", "Not heard");
    case Verdict::Checking:
    case Verdict::Waiting:
        return QCoreApplication::translate("CheckWords", "Checking %1 %").arg(track.percentHeard);
    case Verdict::Accurate:
        return QCoreApplication::translate("CheckWords", "Accurate");
    case Verdict::Differs:
        return QCoreApplication::translate("CheckWords", "Differs");
    case Verdict::NotInDatabase:
        return QCoreApplication::translate("CheckWords", "Not in the databases");
    case Verdict::CannotVerify:
        return QCoreApplication::translate("CheckWords", "Cannot verify");
    }
    return {};
}

QString trackCheckWords(const TrackCheck &track)
{
    switch (track.verdict) {
    case Verdict::Accurate:
        return QCoreApplication::translate("CheckWords", "agrees with other rips");
    case Verdict::Differs:
        return QCoreApplication::translate("CheckWords", "differs from the pressings known");
    case Verdict::NotInDatabase:
        return QCoreApplication::translate("CheckWords", "not in the databases");
    case Verdict::CannotVerify:
        return QCoreApplication::translate("CheckWords", "cannot be verified: %1").arg(whyWords(track.why));
    case Verdict::NotHeard:
    case Verdict::Checking:
    case Verdict::Waiting:
        break;
    }
    return {};
}

QString trackVerdictSentence(const TrackCheck &track)
{
    const QString words = trackCheckWords(track);
    return words.isEmpty() ? QString() : QCoreApplication::translate("CheckWords", "Track %1 %2", "a track's number, then what its check found").arg(track.number).arg(words);
}

void showChecks(StatusBar &bar, DiscChecks &checks, TrackPresenter &presenter, QObject *context)
{
    presenter.setTrackNotes([&checks](int track) {
        const TrackCheck *check = checks.trackCheck(track);
        return check ? trackCheckWords(*check) : QString();
    });
    QObject::connect(&checks, &DiscChecks::changed, context, [&bar, &checks, &presenter] {
        const CheckWords words = discCheckWords(checks.disc());
        bar.setQuietNote(StatusBar::NoteFrom::Checks, words.mark, words.sentence, words.trouble);
        presenter.trackNotesChanged();
        presenter.refresh();
    });
    QObject::connect(&checks, &DiscChecks::verdictArrived, context, [&bar, &checks](int number) {
        if (const TrackCheck *check = checks.trackCheck(number))
            bar.announce(trackVerdictSentence(*check));
    });
}

}  // namespace rondalin
