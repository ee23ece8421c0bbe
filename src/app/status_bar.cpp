#include "app/status_bar.h"

#include <QLabel>

namespace rondalin {

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent), m_panel(new QLabel(this))
{
    // The window has a fixed size: there is nothing to grip.
    setSizeGripEnabled(false);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panel->setAccessibleName(QStringLiteral("Status"));
    addWidget(m_panel, 1);
}

void StatusBar::setPanelText(int panel, const QString &text)
{
    if (panel == 1)
        m_panel->setText(text);
}

QString StatusBar::panelText(int panel) const
{
    return panel == 1 ? m_panel->text() : QString();
}

}  // namespace rondalin
