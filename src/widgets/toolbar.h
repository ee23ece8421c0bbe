// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QIcon>
#include <QWidget>

class QToolButton;

namespace rondalin {

// A strip of image buttons told apart by position, counted from 1. A click reports the
// position; each button's pressed state is whatever the program last set, as a click's own
// toggle is overwritten by the handler. The images are drawn to read on the theme's buttons,
// light or dark (see readableOn), and drawn again when the theme changes.
class Toolbar : public QWidget {
    Q_OBJECT

public:
    explicit Toolbar(QWidget *parent = nullptr);

    // Appends a button named `name` (its tooltip and accessible name) showing `image`; a switch
    // button shows a pressed state.
    // The name is English, marked with QT_TRANSLATE_NOOP in this class's context: the tooltip
    // and the accessible name are in the user's language, the object name stays as given.
    void addButton(const char *name, const QIcon &image, bool isSwitch);
    int buttonCount() const { return static_cast<int>(m_buttons.size()); }
    // Null for a position without a button.
    QToolButton *button(int position) const;

    void setPressed(int position, bool pressed);
    bool isPressed(int position) const;

signals:
    void ButtonClick(int position);

protected:
    void changeEvent(QEvent *event) override;

private:
    void drawImages();

    std::vector<QToolButton *> m_buttons;
    std::vector<QIcon> m_images;  // as given, one a button
};

}  // namespace rondalin
