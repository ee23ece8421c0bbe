// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

#include "support/form_harness.h"

namespace rondalin {
namespace {

using testing::FormHarness;
using testing::numberedDisc;
using testing::showActive;
using Button = MediaControl::Button;

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double luminance(QRgb pixel)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A button as the screen shows it: its face (the colour most of it has) and how many of its
// pixels stand out from the face by at least 3:1.
struct Seen {
    QRgb face = 0;
    int marks = 0;
};

Seen look(const QImage &image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    Seen seen;
    seen.face = std::max_element(counts.begin(), counts.end(),
                                 [](const auto &a, const auto &b) { return a.second < b.second; })->first;
    for (const auto &[pixel, count] : counts) {
        if (contrast(pixel, seen.face) >= MediaButtons::kLeastContrast)
            seen.marks += count;
    }
    return seen;
}

QImage shot(QWidget *button)
{
    return button->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

Seen look(QWidget *button)
{
    return look(shot(button));
}

// The dark colour scheme of a desktop theme: light text on dark grey buttons, #353535 as
// Adwaita-dark's or a darker #1e1e1e.
QPalette darkPalette(QColor face)
{
    QPalette dark;
    dark.setColor(QPalette::Window, face);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, face.darker(125));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, face);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7f, 0x7f, 0x7f));
    return dark;
}

enum class Scheme { Light, Dark, Darker };

class ThemeContrast : public ::testing::TestWithParam<Scheme> {
protected:
    // The scheme under test, given while the window is open, as a change of theme is.
    static void applyScheme(Form &form)
    {
        if (GetParam() == Scheme::Dark)
            form.setPalette(darkPalette(QColor(0x35, 0x35, 0x35)));
        else if (GetParam() == Scheme::Darker)
            form.setPalette(darkPalette(QColor(0x1e, 0x1e, 0x1e)));
    }
};

// Every transport glyph stands out from its button by 3:1 or more, pressed or not, in the
// light and in a dark palette; a glyph of 16 pixels square covers well over 20 of them.
TEST_P(ThemeContrast, EveryTransportGlyphStandsOutFromItsButton)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(3));
    Form &form = h.load({"/dev/sr0"});
    ASSERT_TRUE(form.M->setCommand("Play"));
    applyScheme(form);
    ASSERT_TRUE(showActive(form));
    form.z(1)->setFocus(Qt::OtherFocusReason);  // no button of the row shows a ring
    ASSERT_TRUE(FormHarness::mediaButtons(form)->button(Button::Play)->isChecked());

    for (Button which : {Button::Prev, Button::Next, Button::Play, Button::Pause, Button::Stop, Button::Eject}) {
        QToolButton *button = FormHarness::mediaButtons(form)->button(which);
        const Seen seen = look(button);
        EXPECT_GE(seen.marks, 20) << button->objectName().toStdString() << " on face #" << std::hex << seen.face;
    }
}

// The focus ring shows on the pressed button too: Play focused has far more marks than Play
// without the focus, about the ring's length.
TEST_P(ThemeContrast, TheFocusRingShowsOnAPressedButton)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(3));
    Form &form = h.load({"/dev/sr0"});
    ASSERT_TRUE(form.M->setCommand("Play"));
    applyScheme(form);
    ASSERT_TRUE(showActive(form));
    QToolButton *play = FormHarness::mediaButtons(form)->button(Button::Play);
    ASSERT_TRUE(play->isChecked());

    form.z(1)->setFocus(Qt::OtherFocusReason);
    const Seen unfocused = look(play);
    play->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(play->hasFocus());
    const Seen focused = look(play);

    const int ringLength = 2 * (play->width() + play->height()) - 16;
    EXPECT_GE(focused.marks - unfocused.marks, ringLength)
        << "with the focus " << focused.marks << ", without " << unfocused.marks;
}

// The toolbar's images stand out from their buttons by 3:1 or more, a switch pressed or not:
// the Random image, one dark red, has about 60 pixels of ink.
TEST_P(ThemeContrast, EveryToolbarImageStandsOutFromItsButton)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(3));
    Form &form = h.load({"/dev/sr0"});
    applyScheme(form);
    ASSERT_TRUE(showActive(form));
    form.z(1)->setFocus(Qt::OtherFocusReason);

    for (bool pressed : {false, true}) {
        for (int position = 1; position <= form.Toolbar1->buttonCount(); ++position) {
            QToolButton *button = form.Toolbar1->button(position);
            if (button->isCheckable())
                form.Toolbar1->setPressed(position, pressed);
            else if (pressed)
                continue;
            const Seen seen = look(button);
            EXPECT_GE(seen.marks, 40) << button->objectName().toStdString() << (pressed ? " pressed" : "")
                                      << " on face #" << std::hex << seen.face;
        }
    }
}

// The button of the track heard carries a mark of its own at 3:1 or more: pixels that stand
// out by 3:1 both from the playing button's face and from what the same button showed there
// while not playing. A mere change of shade, or of the frame, changes no pixel that much.
TEST_P(ThemeContrast, ThePlayingTrackIsMarkedByMoreThanAShade)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(3));
    Form &form = h.load({"/dev/sr0"});
    applyScheme(form);
    ASSERT_TRUE(showActive(form));
    QPushButton *button = form.z(1);
    form.z(2)->setFocus(Qt::OtherFocusReason);

    button->setChecked(false);
    const QImage plain = shot(button);
    button->setChecked(true);
    const QImage playing = shot(button);
    ASSERT_EQ(plain.size(), playing.size());
    const QRgb face = look(playing).face;

    int mark = 0;
    for (int y = 0; y < playing.height(); ++y) {
        for (int x = 0; x < playing.width(); ++x) {
            const QRgb pixel = playing.pixel(x, y);
            if (contrast(pixel, face) >= MediaButtons::kLeastContrast
                && contrast(pixel, plain.pixel(x, y)) >= MediaButtons::kLeastContrast)
                ++mark;
        }
    }
    EXPECT_GE(mark, 20) << "on face #" << std::hex << face;
}

INSTANTIATE_TEST_SUITE_P(Palettes, ThemeContrast, ::testing::Values(Scheme::Light, Scheme::Dark, Scheme::Darker),
                         [](const auto &info) {
                             return info.param == Scheme::Light ? "Light" : info.param == Scheme::Dark ? "Dark" : "Darker";
                         });

}  // namespace
}  // namespace rondalin
