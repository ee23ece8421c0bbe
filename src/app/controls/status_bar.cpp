#include "app/controls/status_bar.h"

#include <QLabel>

namespace rondalin {

StatusBar::StatusBar(QWidget *parent) : QWidget(parent), m_panel(new QLabel(this))
{
    // It lies over the track buttons in the compact window and must hide them.
    setAutoFillBackground(true);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panel->setIndent(2);
    m_panel->setAccessibleName(QStringLiteral("Status"));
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

void StatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_panel->setGeometry(rect().adjusted(1, 1, -1, 0));
}

}  // namespace rondalin
