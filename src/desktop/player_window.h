// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

#include <QObject>
#include <QString>

#include "disc/transport.h"
#include "disc/disc_text.h"

namespace rondalin {

// What the window shows of the playback, read at one moment.
struct NowPlaying {
    int mode = 0;
    bool holdsDisc = false;  // the transport buttons other than Eject can be pressed
    int track = 0;           // the track being heard; 0 with no disc
    int tracks = 0;
    std::int32_t trackLengthSectors = 0;  // of `track`
    std::int32_t sectorsIntoTrack = 0;    // how far `track` has been heard
    bool randomPlay = false;
    // The volume of our sound on the sound server, on its scale: 0 to 1 (0.5 is its mixer's
    // 50 %), more when the mixer amplifies it.
    double volume = 1.0;
    std::uint64_t discChanges = 0;  // the device's count of disc changes: new titles, same shape
    std::uint64_t onlineTitleChanges = 0;  // the count of changes of the titles looked up online
};

// The window as the desktop service sees it: the presses a user can make there and what it
// shows, and nothing of its handlers. Window's thread only.
class PlayerWindow {
public:
    // What made the window tell its watcher to look again.
    enum class Change { StatusTick, Other };

    // A transport button pressed by the same path as a click on it.
    virtual void pressMediaButton(TransportButton button) = 0;
    // Random play switched on or off, as the toolbar's Random button switches it.
    virtual void setRandomPlay(bool on) = 0;
    // Plays `track` from `sectors` into it, as a click on its button plays it from its start;
    // false when there is no such place on the disc.
    virtual bool playFromPlaceInTrack(int track, std::int32_t sectors) = 0;
    // The volume of the player's sound, 0 to 1 on the sound server's scale; kept for the plays
    // to come.
    virtual void setVolume(double volume) = 0;
    virtual void raiseWindow() = 0;
    // Opens the disc image at `path` (a cue sheet or TOC file) as if it were picked in the drive
    // box, and plays it; false when it holds nothing to play.
    virtual bool openImage(const QString &path)
    {
        Q_UNUSED(path)
        return false;
    }
    // Closes the window, which shuts the player down as its close button does.
    virtual void closeWindow() = 0;

    // During a status tick, the reading that tick was shown with.
    virtual NowPlaying nowPlaying() const = 0;
    // The disc's titles for `track`, as the track buttons show them.
    virtual TrackNames trackTitles(int track) const = 0;
    // Where `track` of the disc is: a cdda:// address of the drive or disc image (see
    // cddaAddress); empty when there is none to give.
    virtual QString trackAddress(int track) const
    {
        Q_UNUSED(track)
        return {};
    }
    // The front cover of the disc's release as an absolute file path; empty when there is none.
    virtual QString coverArtFile() const { return {}; }
    // `changed` runs, in `receiver`'s lifetime, after whatever may change what nowPlaying()
    // says: a press, a status tick, a track click, the toolbar, the drive box, a change of mode,
    // of the volume.
    virtual void watchPlayer(QObject *receiver, std::function<void(Change)> changed) = 0;

protected:
    ~PlayerWindow() = default;
};

}  // namespace rondalin
