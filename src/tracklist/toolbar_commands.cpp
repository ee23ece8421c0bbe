/*
 * Carries out the toolbar's three commands: one loads the tracks, the other two flip a flag and
 * show it as a pressed button.
 */
#include <cstdlib>

#include "app/form.h"

namespace rondalin {

namespace {
enum ToolbarPosition : int { kReload = 1, kTrackList = 2, kRandom = 3 };
}  // namespace

void Form::Toolbar1_ButtonClick(int position)
{
    switch (position) {
    case kReload:
        TrackLoad();
        break;
    case kTrackList:
        // Swaps 0 and 1: |1 - 1| is 0 and |0 - 1| is 1.
        TrackListFlag = std::abs(TrackListFlag - 1);
        Toolbar1->setPressed(kTrackList, TrackListFlag == 1);
        rreload();
        break;
    case kRandom:
        RandomFlag = std::abs(RandomFlag - 1);
        Toolbar1->setPressed(kRandom, RandomFlag == 1);
        break;
    default:
        break;
    }
}

}  // namespace rondalin
