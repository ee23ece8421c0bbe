// SPDX-License-Identifier: GPL-3.0-or-later
#include "disc/reason.h"

#include <QCoreApplication>

namespace rondalin {

namespace {

// The texts in the user's language; lupdate finds them by this class's context.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(rondalin::PlayerReason)
};

ReasonWords trouble(const QString &mark, const QString &sentence)
{
    return {mark, sentence, true};
}

QString checkWords(ImageCheck check)
{
    switch (check) {
    case ImageCheck::NotAnImage:
        return Words::tr("it is neither a CD drive nor a cue, bin or toc image");
    case ImageCheck::NeroImage:
        return Words::tr("Nero images are not taken; convert it to cue/bin");
    case ImageCheck::SheetUnreadable:
        return Words::tr("its sheet is missing, not a regular file, or larger than 256 KiB");
    case ImageCheck::SheetMalformed:
        return Words::tr(
            "its sheet is not one the player takes (one FILE of 2352-byte sectors, tracks from 01 without a gap)");
    case ImageCheck::BinUnreadable:
        return Words::tr("its bin is missing, not a regular file, or larger than a disc");
    case ImageCheck::BinNotNamed:
        return Words::tr("its FILE line names another file than the bin beside it");
    case ImageCheck::BinTooShort:
        return Words::tr("its bin ends before one of its tracks starts");
    case ImageCheck::WaveNotCdAudio:
        return Words::tr("a WAVE file it names is not CD audio (16-bit, 44.1 kHz, stereo PCM)");
    case ImageCheck::NoPrivateFolder:
        return Words::tr("no private folder could be made to read it from");
    case ImageCheck::LibraryDisagrees:
        return Words::tr("libcdio read it otherwise than its sheet says");
    case ImageCheck::None:
        break;
    }
    return Words::tr("it did not pass the player's checks");
}

// "the drive /dev/sr0", or "the drive" when there is no name to give.
QString driveNamed(const QString &drive)
{
    return drive.isEmpty() ? Words::tr("the drive") : drive;
}

}  // namespace

ReasonWords reasonWords(const PlayerReason &reason)
{
    const QString drive = driveNamed(reason.drive);
    switch (reason.kind) {
    case ReasonKind::None:
        break;
    case ReasonKind::NoDrive:
        if (reason.drive.isEmpty())
            return trouble(Words::tr("No drive"),
                           Words::tr("No CD drive was found: connect one, or open a disc image's cue sheet or TOC "
                                     "file with Rondalin (rondalin /path/to/disc.cue)."));
        return trouble(Words::tr("No drive"), Words::tr("There is no CD drive at %1.").arg(drive));
    case ReasonKind::NoPermission:
        if (reason.group.isEmpty())
            return trouble(Words::tr("Denied"),
                           Words::tr("You may not read %1: ask for read access to it.").arg(drive));
        return trouble(Words::tr("Denied"), Words::tr("You may not read %1: add yourself to the %2 group "
                                                      "(sudo usermod -aG %2 $USER), then log out and in again.")
                                                .arg(drive, reason.group));
    case ReasonKind::TrayOpen:
        return trouble(Words::tr("Tray open"),
                       Words::tr("The tray of %1 is open: put a disc in and close it.").arg(drive));
    case ReasonKind::NoDisc:
        return trouble(Words::tr("Empty"), Words::tr("There is no disc in %1.").arg(drive));
    case ReasonKind::DataDisc:
        return trouble(Words::tr("Data"),
                       Words::tr("The disc in %1 holds only data: there is no music on it to play.").arg(drive));
    case ReasonKind::ImageRefused:
        return trouble(Words::tr("Refused"),
                       Words::tr("The disc image %1 was not taken: %2.").arg(drive, checkWords(reason.check)));
    case ReasonKind::NotReady:
        return trouble(Words::tr("Not ready"), Words::tr("%1 is not ready yet: its disc is spinning up.").arg(drive));
    case ReasonKind::ReadFailing:
        return trouble(Words::tr("Errors"), Words::tr("The disc in %1 keeps failing to read: those parts play as "
                                                      "silence. Clean the disc, or try another drive.")
                                                .arg(drive));
    case ReasonKind::NoSoundServer:
        return trouble(Words::tr("Silent"), Words::tr("No sound server answers: playing silently until one does."));
    case ReasonKind::SoundServerBack:
        return trouble(Words::tr("Sound"), Words::tr("A sound server answers again: playing aloud."));
    }
    return {};
}

}  // namespace rondalin
