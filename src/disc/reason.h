// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace rondalin {

// Why the player is not plainly playing, as the drive, the device or the sound output knows
// it. Carried up as a kind, and put into words only where it is shown.
enum class ReasonKind {
    None,
    NoDrive,          // no drive listed, or nothing at the designation
    NoPermission,     // the drive is there, but this user may not read it
    TrayOpen,
    NoDisc,           // a closed drive with nothing readable in it
    DataDisc,         // a disc without a single audio track
    ImageRefused,     // a disc image that our checks turned away
    NotReady,         // a disc is in, but the drive is still spinning it up
    ReadFailing,      // reads keep failing: parts of the music play as silence
    NoSoundServer,    // no sound server answers: playing silently on the clock
    SoundServerBack,  // the sound server went away and was found again
};

// Which check turned a disc image away.
enum class ImageCheck {
    None,
    NotAnImage,      // neither a block device nor named like a cue, bin or toc image
    NeroImage,       // .nrg, which is not taken
    SheetUnreadable, // the sheet is missing, not a regular file, or too large
    SheetMalformed,  // the sheet is not one we take
    BinUnreadable,   // the bin is missing, not a regular file, or too large
    BinNotNamed,     // the sheet's FILE line names another file than the bin beside it
    BinTooShort,     // the bin ends before a track starts
    WaveNotCdAudio,  // a WAVE file the sheet names is not 16-bit 44.1 kHz stereo PCM
    NoPrivateFolder, // no folder of our own could be made to hand it to libcdio
    LibraryDisagrees,// libcdio read it otherwise than its checked sheet says
};

struct PlayerReason {
    ReasonKind kind = ReasonKind::None;
    QString drive;  // the designation it concerns, as text; empty when none
    ImageCheck check = ImageCheck::None;  // for ImageRefused
    QString group;  // for NoPermission: the group that owns the device node, when it has a name
    friend bool operator==(const PlayerReason &, const PlayerReason &) = default;
};

inline PlayerReason reasonAbout(ReasonKind kind, const QString &drive)
{
    PlayerReason reason;
    reason.kind = kind;
    reason.drive = drive;
    return reason;
}

// A reason in words: a word or two for the status bar's mark, and a sentence that says what is
// wrong and, where the user can do something, what to do.
struct ReasonWords {
    QString mark;
    QString sentence;
    bool trouble = true;  // false for what only informs: a lookup under way, titles found
};

ReasonWords reasonWords(const PlayerReason &reason);

}  // namespace rondalin
