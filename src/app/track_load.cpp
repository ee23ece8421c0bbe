#include <QPushButton>

#include "app/form.h"
#include "disc/labels.h"
#include "disc/packed_time.h"

namespace rondalin {

void Form::TrackClear()
{
    x->hide();
    for (int n = 1; n <= kTrackButtonCount; ++n)
        z(n)->setText(QString());
}

void Form::TrackLoad()
{
    M->setCommand(QStringLiteral("Stop"));
    M->setCommand(QStringLiteral("Close"));
    M->setCommand(QStringLiteral("Open"));
    M->setTimeFormat(kFormatTmsf);
    TrackClear();
    const int tracks = M->Tracks();
    if (tracks == 0) {
        Info->setPanelText(1, QStringLiteral("No disk"));
        return;
    }
    // The bar's range is a 16-bit number; below ten tracks it ends under its minimum.
    x->setMaximum(static_cast<qint16>(tracks - 9));
    for (int i = 1; i <= tracks; ++i) {
        // TrackLength answers for the selected track.
        M->setTrack(i);
        const MsfTime length = decodeMsf(M->TrackLength());
        TrackLabels.set(i, trackLabel(static_cast<unsigned>(i), length.minutes, length.seconds));
        if (QPushButton *button = z(i))
            button->setText(TrackLabels.at(i));
    }
    x->setVisible(tracks > kTrackButtonCount);
    M->setTrack(1);
    rreload();
}

}  // namespace rondalin
