#pragma once

#include <array>

#include <QWidget>

#include "device/media_control.h"

class QToolButton;

namespace rondalin {

// The media control's row of transport buttons: a view that says which button the user
// pressed and shows the mode it is given. The playing, paused, stopped or open state is the
// checked state of Play, Pause, Stop or Eject, which a screen reader reads as well; with no
// disc to play only Eject can act.
class MediaButtons : public QWidget {
    Q_OBJECT

public:
    using Button = MediaControl::Button;

    explicit MediaButtons(QWidget *parent = nullptr);

    QToolButton *button(Button which) const { return m_buttons[static_cast<std::size_t>(which)]; }

    void showMode(int mode);
    // Focus to the button that had it last, Play at first.
    void takeFocus();

signals:
    void pressed(MediaControl::Button button);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutButtons();

    std::array<QToolButton *, MediaControl::kButtonCount> m_buttons{};
    QToolButton *m_lastFocused = nullptr;
    int m_mode = kModeNotReady;
};

}  // namespace rondalin
