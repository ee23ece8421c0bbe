// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/toolbar.h"

#include <QEvent>
#include <QToolButton>

#include "widgets/image_list.h"
#include "widgets/state_button.h"

namespace rondalin {

Toolbar::Toolbar(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void Toolbar::addButton(const char *name, const QIcon &image, bool isSwitch)
{
    auto *b = new StateButton(this);
    m_images.push_back(image);
    b->setIconSize(QSize(16, 16));
    b->setToolTip(tr(name));
    b->setAccessibleName(tr(name));
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setCheckable(isSwitch);
    m_buttons.push_back(b);
    drawImages();
    const int position = buttonCount();
    connect(b, &QToolButton::clicked, this, [this, position] { emit ButtonClick(position); });
}

// Every image in the colours that read on the buttons as the palette now draws them: the least
// contrast the glyphs of the transport buttons keep too.
void Toolbar::drawImages()
{
    constexpr double kLeastContrast = 3.0;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const QIcon &image = m_images[i];
        const QPixmap source = image.pixmap(QSize(16, 16));
        m_buttons[i]->setIcon(source.isNull() ? image
                                              : QIcon(QPixmap::fromImage(readableOn(source.toImage(), palette(), kLeastContrast))));
    }
}

void Toolbar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        drawImages();
}

QToolButton *Toolbar::button(int position) const
{
    if (position < 1 || position > buttonCount())
        return nullptr;
    return m_buttons[static_cast<std::size_t>(position - 1)];
}

void Toolbar::setPressed(int position, bool pressed)
{
    // setChecked does not emit clicked, so setting the state here cannot trigger ButtonClick.
    if (QToolButton *b = button(position))
        b->setChecked(pressed);
}

bool Toolbar::isPressed(int position) const
{
    const QToolButton *b = button(position);
    return b && b->isChecked();
}

}  // namespace rondalin
