#include "playback/status_monitor.h"

#include <QPushButton>

#include "disc/packed_time.h"
#include "playback/random_track.h"
#include "playback/status_line.h"

namespace rondalin {

void StatusMonitor::M_StatusUpdate()
{
    MediaControl *const M = c.M;
    const TmsfTime position = decodeTmsf(M->Position());
    unsigned T = position.track;
    // The length is read for the track selected before this run moves it on, so the first
    // second on a new track still shows the previous track's length.
    const MsfTime length = decodeMsf(M->TrackLength());

    // Random play: the device moved on to another track by itself, so jump instead.
    if (c.RandomFlag == 1 && static_cast<int>(T) != M->Track()) {
        M->setTrack(PickRandomTrack(M->Tracks()));
        M->setFrom(static_cast<std::uint32_t>(M->Track()));
        M->setCommand(QStringLiteral("Play"));
        T = static_cast<unsigned>(M->Track());
    }
    M->setTrack(static_cast<int>(T));
    c.Info->setPanelText(1, statusLine(T, position.minutes, position.seconds, length.minutes, length.seconds));

    // The disc played to its end: round again.
    if (M->Mode() == kModeStopped) {
        M->setTrack(c.RandomFlag == 1 ? PickRandomTrack(M->Tracks()) : 1);
        M->setFrom(static_cast<std::uint32_t>(M->Track()));
        M->setCommand(QStringLiteral("Play"));
    }
    // A disc found playing with no list shown is a new disc: list it.
    if (M->Mode() == kModePlaying && c.z(1)->text().isEmpty()) {
        procedures.TrackLoad();
        procedures.rreload();
    }
    // An open tray holds no disc: the line says so rather than a position of zeros.
    if (M->Mode() == kModeOpen) {
        procedures.TrackClear();
        procedures.rreload();
        c.Info->setPanelText(1, QStringLiteral("No disk"));
    }
}

}  // namespace rondalin
