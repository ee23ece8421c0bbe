// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/toolbar.h"

#include <QToolButton>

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
    b->setIcon(image);
    b->setIconSize(QSize(16, 16));
    b->setToolTip(tr(name));
    b->setAccessibleName(tr(name));
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setCheckable(isSwitch);
    m_buttons.push_back(b);
    const int position = buttonCount();
    connect(b, &QToolButton::clicked, this, [this, position] { emit ButtonClick(position); });
}

QToolButton *Toolbar::button(int position) const
{
    if (position < 1 || position > buttonCount())
        return nullptr;
    return m_buttons[static_cast<std::size_t>(position - 1)];
}

void Toolbar::setPressed(int position, bool pressed)
{
    if (QToolButton *b = button(position))
        b->setChecked(pressed);
}

bool Toolbar::isPressed(int position) const
{
    const QToolButton *b = button(position);
    return b && b->isChecked();
}

}  // namespace rondalin
