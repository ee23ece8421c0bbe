// SPDX-License-Identifier: GPL-3.0-or-later
#include "disc/reason.h"

#include <QCoreApplication>

namespace rondalin {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("rondalin::PlayerReason", text);
}

ReasonWords trouble(const QString &mark, const QString &sentence)
{
    return {mark, sentence, true};
}

QString checkWords(ImageCheck check)
{
    switch (check) {
    case ImageCheck::NotAnImage:
        return tr("it is neither a CD drive nor a cue, bin or toc image");
    case ImageCheck::NeroImage:
        return tr("Nero images are not taken; convert it to cue/bin");
    case ImageCheck::SheetUnreadable:
        return tr("its sheet is missing, not a regular file, or larger than 256 KiB");
    case ImageCheck::SheetMalformed:
        return tr("its sheet is not one the player takes (one FILE of 2352-byte sectors, tracks from 01 without a gap)");
    case ImageCheck::BinUnreadable:
        return tr("its bin is missing, not a regular file, or larger than a disc");
    case ImageCheck::BinNotNamed:
        return tr("its FILE line names another file than the bin beside it");
    case ImageCheck::BinTooShort:
        return tr("its bin ends before one of its tracks starts");
    case ImageCheck::NoPrivateFolder:
        return tr("no private folder could be made to read it from");
    case ImageCheck::LibraryDisagrees:
        return tr("libcdio read it otherwise than its sheet says");
    case ImageCheck::None:
        break;
    }
    return tr("it did not pass the player's checks");
}

// "the drive /dev/sr0", or "the drive" when there is no name to give.
QString driveNamed(const QString &drive)
{
    return drive.isEmpty() ? tr("the drive") : drive;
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
            return trouble(tr("No drive"),
                           tr("No CD drive was found: connect one, or name a disc image in RONDALIN_DRIVES."));
        return trouble(tr("No drive"), tr("There is no CD drive at %1.").arg(drive));
    case ReasonKind::NoPermission:
        if (reason.group.isEmpty())
            return trouble(tr("Denied"), tr("You may not read %1: ask for read access to it.").arg(drive));
        return trouble(tr("Denied"), tr("You may not read %1: add yourself to the %2 group "
                                        "(sudo usermod -aG %2 $USER), then log out and in again.")
                                         .arg(drive, reason.group));
    case ReasonKind::TrayOpen:
        return trouble(tr("Tray open"), tr("The tray of %1 is open: put a disc in and close it.").arg(drive));
    case ReasonKind::NoDisc:
        return trouble(tr("Empty"), tr("There is no disc in %1.").arg(drive));
    case ReasonKind::DataDisc:
        return trouble(tr("Data"), tr("The disc in %1 holds only data: there is no music on it to play.").arg(drive));
    case ReasonKind::ImageRefused:
        return trouble(tr("Refused"), tr("The disc image %1 was not taken: %2.").arg(drive, checkWords(reason.check)));
    case ReasonKind::NotReady:
        return trouble(tr("Not ready"), tr("%1 is not ready yet: its disc is spinning up.").arg(drive));
    case ReasonKind::ReadFailing:
        return trouble(tr("Errors"), tr("The disc in %1 keeps failing to read: those parts play as silence. "
                                        "Clean the disc, or try another drive.")
                                         .arg(drive));
    case ReasonKind::NoSoundServer:
        return trouble(tr("Silent"), tr("No sound server answers: playing silently until one does."));
    case ReasonKind::SoundServerBack:
        return trouble(tr("Sound"), tr("A sound server answers again: playing aloud."));
    }
    return {};
}

}  // namespace rondalin
