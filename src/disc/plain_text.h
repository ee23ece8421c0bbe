// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace rondalin {

// `text` as it may be shown or spoken anywhere outside the window's own painting: on standard
// error, in a tooltip, to a screen reader. Every control character (C0 and C1: ESC, BEL, BS, CR,
// LF, CSI) and every format character (the direction embeddings, overrides, isolates and marks,
// zero-width spaces) becomes a '?', so that whatever a name, an image or a reply brought can
// neither command a terminal nor reorder, hide or break what is read around it. Only the two
// joiners stay, which some scripts and emoji are written with.
QString plainText(const QString &text);
// The same for a text of lines of our own, a tooltip's: each line plain, the breaks kept.
QString plainLines(const QString &text);

}  // namespace rondalin
