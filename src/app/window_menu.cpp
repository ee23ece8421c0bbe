// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProxyStyle>

#include "checks/disc_checks.h"
#include "titles/online_titles.h"

namespace rondalin {

namespace {

// The application's style, under which the arrow keys also reach items that cannot be chosen
// now, as on other desktops: a screen reader then reads them, unavailable, and a listener
// learns the item is there. They still do nothing when chosen.
class MenuStyle : public QProxyStyle {
public:
    explicit MenuStyle(QObject *parent) : QProxyStyle(QApplication::style()->name()) { setParent(parent); }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

WindowMenu::WindowMenu(OnlineTitles &titles, QWidget *window)
    : QObject(window), m_titles(titles), m_window(window),
      m_lookUpOnline(new QAction(tr("Look up track titles online (MusicBrainz)"), this)),
      m_lookAgain(new QAction(tr("Forget this disc's titles and look them up again"), this))
{
    m_lookUpOnline->setCheckable(true);
    m_lookUpOnline->setToolTip(
        tr("Sends the disc's id, worked out from its table of contents, to musicbrainz.org "
           "for a disc without CD-TEXT, and keeps the titles it finds on this computer"));
    connect(m_lookUpOnline, &QAction::toggled, this, [this](bool on) { m_titles.setEnabled(on); });
    connect(m_lookAgain, &QAction::triggered, this, [this] { m_titles.lookAgain(); });
    update();
}

// Made when first opened: most runs never open it, and a menu's widget and style are a
// good part of what the window's start-up touches.
QMenu *WindowMenu::menu()
{
    if (m_menu)
        return m_menu;
    m_menu = new QMenu(m_window);
    m_menu->setAccessibleName(spokenName());
    m_menu->setStyle(new MenuStyle(m_menu));
    m_menu->addAction(m_lookUpOnline);
    m_menu->addAction(m_lookAgain);
    if (m_checks) {
        m_menu->addSeparator();
        m_menu->addAction(m_checkAgainstOtherRips);
        m_menu->addAction(m_verification);
    }
    connect(m_menu, &QMenu::aboutToShow, this, &WindowMenu::update);
    return m_menu;
}

void WindowMenu::update()
{
    const QSignalBlocker quiet(m_lookUpOnline);
    m_lookUpOnline->setChecked(m_titles.enabled());
    m_lookAgain->setEnabled(m_titles.canLookAgain());
    if (m_checks) {
        const QSignalBlocker quietChecks(m_checkAgainstOtherRips);
        m_checkAgainstOtherRips->setChecked(m_checks->enabled());
        m_verification->setEnabled(m_checks->enabled());
    }
}

void WindowMenu::addChecks(DiscChecks &checks)
{
    m_checks = &checks;
    m_checkAgainstOtherRips = new QAction(tr("Check tracks against other rips (AccurateRip, CTDB)"), this);
    m_checkAgainstOtherRips->setCheckable(true);
    m_checkAgainstOtherRips->setToolTip(
        tr("Sends the disc's ids, worked out from its table of contents, to accuraterip.com and db.cuetools.net, "
           "and keeps their answers on this computer; nothing heard is ever sent"));
    m_verification = new QAction(tr("Verification..."), this);
    connect(m_checkAgainstOtherRips, &QAction::toggled, this, [this](bool on) {
        m_checks->setEnabled(on);
        update();
    });
    connect(m_verification, &QAction::triggered, this, &WindowMenu::verificationWanted);
    if (m_menu) {
        m_menu->addSeparator();
        m_menu->addAction(m_checkAgainstOtherRips);
        m_menu->addAction(m_verification);
    }
    update();
}

QString WindowMenu::spokenName() const
{
    return tr("Window menu");
}

void WindowMenu::popup(QPoint globalPos)
{
    menu()->popup(globalPos);
}

void WindowMenu::popupAtFocus()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() == m_window)
        popup(focus->mapToGlobal(focus->rect().center()));
    else
        popup(m_window->mapToGlobal(QPoint(0, 0)));
    // Qt keeps a popup out of the tree a screen reader walks, so a reader cannot follow the
    // focus into the menu itself and says nothing of it: the window tells it that a menu opened,
    // and the arrow keys then go through its items.
    emit openedFromKeyboard();
}

}  // namespace rondalin
