// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include <QWidget>

#include "disc/transport.h"

class QToolButton;

namespace rondalin {

// The media control's row of transport buttons: a view that says which button the user
// pressed and shows the mode it is given. The playing, paused, stopped or open state is the
// checked state of Play, Pause, Stop or Eject, which a screen reader reads as well; with no
// disc to play only Eject can act. The glyphs are drawn in the theme's button text colour and
// the focused button shows a ring of its own, so both read in light and dark themes.
class MediaButtons : public QWidget {
    Q_OBJECT

public:
    using Button = TransportButton;

    explicit MediaButtons(QWidget *parent = nullptr);

    QToolButton *button(Button which) const { return m_buttons[static_cast<std::size_t>(which)]; }

    // The least contrast of a control's marks against its face, as accessibility guidelines ask.
    static constexpr double kLeastContrast = 3.0;

    void showMode(int mode);
    // Focus to the button that had it last, Play at first.
    void takeFocus();

signals:
    void pressed(TransportButton button);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutButtons();
    void drawGlyphs();
    static void drawFocusRing(QToolButton &button);

    std::array<QToolButton *, kTransportButtonCount> m_buttons{};
    QToolButton *m_lastFocused = nullptr;
    int m_mode = kModeNotReady;
};

}  // namespace rondalin
