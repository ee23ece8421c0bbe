// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_menu.h"

#include <QApplication>
#include <QMenu>

#include "titles/online_titles.h"

namespace rondalin {

WindowMenu::WindowMenu(OnlineTitles &titles, QWidget *window)
    : QObject(window), m_titles(titles), m_window(window), m_menu(new QMenu(window))
{
    m_menu->setAccessibleName(tr("Window menu"));
    m_lookUpOnline = m_menu->addAction(tr("Look up track titles online (MusicBrainz)"));
    m_lookUpOnline->setCheckable(true);
    m_lookUpOnline->setToolTip(
        tr("Sends the disc's id, worked out from its table of contents, to musicbrainz.org "
           "for a disc without CD-TEXT, and keeps the titles it finds on this computer"));
    m_lookAgain = m_menu->addAction(tr("Forget this disc's titles and look them up again"));
    connect(m_lookUpOnline, &QAction::toggled, this, [this](bool on) { m_titles.setEnabled(on); });
    connect(m_lookAgain, &QAction::triggered, this, [this] { m_titles.lookAgain(); });
    connect(m_menu, &QMenu::aboutToShow, this, &WindowMenu::update);
    update();
}

void WindowMenu::update()
{
    const QSignalBlocker quiet(m_lookUpOnline);
    m_lookUpOnline->setChecked(m_titles.enabled());
    m_lookAgain->setEnabled(m_titles.canLookAgain());
}

void WindowMenu::popup(QPoint globalPos)
{
    m_menu->popup(globalPos);
}

void WindowMenu::popupAtFocus()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() == m_window)
        popup(focus->mapToGlobal(focus->rect().center()));
    else
        popup(m_window->mapToGlobal(QPoint(0, 0)));
}

}  // namespace rondalin
