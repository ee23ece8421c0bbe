#include "app/controls/status_bar.h"

#include <QAccessible>
#include <QLabel>

namespace rondalin {

StatusBar::StatusBar(QWidget *parent) : QWidget(parent), m_panel(new QLabel(this))
{
    // It lies over the track buttons in the compact window and must hide them.
    setAutoFillBackground(true);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panel->setIndent(2);
    // The bar is what a screen reader finds as the status bar; the panel keeps its text as its
    // name, so that a reader listing the bar's items speaks the text, not a label for it.
    setAccessibleName(QStringLiteral("Status"));
}

void StatusBar::setPanelText(int panel, const QString &text)
{
    if (panel != 1 || text == m_panel->text())
        return;
    const QString before = m_panel->text();
    m_panel->setText(text);
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, before, text);
        QAccessible::updateAccessibility(&event);
    }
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
