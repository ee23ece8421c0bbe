#include "app/disc_loading.h"

#include <QPushButton>

#include "disc/labels.h"
#include "disc/packed_time.h"

namespace rondalin {

void DiscLoading::TrackClear()
{
    c.x->hide();
    for (int n = 1; n <= kTrackButtonCount; ++n)
        c.z(n)->setText(QString());
}

void DiscLoading::TrackLoad()
{
    c.M->setCommand(QStringLiteral("Stop"));
    c.M->setCommand(QStringLiteral("Close"));
    c.M->setCommand(QStringLiteral("Open"));
    c.M->setTimeFormat(kFormatTmsf);
    TrackClear();
    const int tracks = c.M->Tracks();
    if (tracks == 0) {
        c.Info->setPanelText(1, QStringLiteral("No disk"));
        return;
    }
    // The bar's range is a 16-bit number; below ten tracks it ends under its minimum.
    c.x->setMaximum(static_cast<qint16>(tracks - 9));
    for (int i = 1; i <= tracks; ++i) {
        // TrackLength answers for the selected track.
        c.M->setTrack(i);
        const MsfTime length = decodeMsf(c.M->TrackLength());
        c.TrackLabels.set(i, trackLabel(static_cast<unsigned>(i), length.minutes, length.seconds));
        if (QPushButton *button = c.z(i))
            button->setText(c.TrackLabels.at(i));
    }
    c.x->setVisible(tracks > kTrackButtonCount);
    c.M->setTrack(1);
    procedures.rreload();
}

}  // namespace rondalin
