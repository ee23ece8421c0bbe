// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProxyStyle>

#include "checks/disc_checks.h"
#include "titles/online_titles.h"
#include "widgets/switch_menu.h"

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
      m_lookAgain(new QAction(tr("Forget this disc's titles and look them up again"), this)),
      m_about(new QAction(tr("About Rondalin"), this)),
      m_quit(new QAction(tr("Quit"), this))
{
    m_lookUpOnline->setCheckable(true);
    m_lookUpOnline->setToolTip(
        tr("Sends the disc's id, worked out from its table of contents, to musicbrainz.org "
           "for a disc without CD-TEXT, and keeps the titles it finds on this computer"));
    connect(m_lookUpOnline, &QAction::toggled, this, [this](bool on) { m_titles.setEnabled(on); });
    connect(m_lookAgain, &QAction::triggered, this, [this] { m_titles.lookAgain(); });
    connect(m_about, &QAction::triggered, this, [this] {
        // Not modal: the player goes on and its window can be used while this stands.
        auto *box = new QMessageBox(QMessageBox::NoIcon, tr("About Rondalin"), aboutText(), QMessageBox::Close, m_window);
        box->setObjectName(QStringLiteral("about"));
        box->setTextFormat(Qt::PlainText);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setIconPixmap(m_window->windowIcon().pixmap(48));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    });
    // On the window as well as in the menu, so that Ctrl+Q ends the player from any control;
    // closing the window shuts the player down as its close button does.
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(m_quit);
    connect(m_quit, &QAction::triggered, m_window, &QWidget::close);
    update();
}

// Made when first opened: most runs never open it, and a menu's widget and style are a
// good part of what the window's start-up touches.
QMenu *WindowMenu::menu()
{
    if (m_menu)
        return m_menu;
    m_menu = new SwitchMenu(m_window);
    m_menu->setAccessibleName(spokenName());
    m_menu->setStyle(new MenuStyle(m_menu));
    m_menu->addAction(m_lookUpOnline);
    m_menu->addAction(m_lookAgain);
    if (m_checks) {
        m_menu->addSeparator();
        m_menu->addAction(m_checkAgainstOtherRips);
        m_menu->addAction(m_verification);
    }
    if (m_saveAsFlac) {
        m_menu->addSeparator();
        m_menu->addAction(m_saveAsFlac);
    }
    m_aboutSeparator = m_menu->addSeparator();
    m_menu->addAction(m_about);
    m_menu->addAction(m_quit);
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
    if (m_saveAsFlac)
        m_saveAsFlac->setEnabled(m_canSave());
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
        m_menu->insertSeparator(m_aboutSeparator);
        m_menu->insertAction(m_aboutSeparator, m_checkAgainstOtherRips);
        m_menu->insertAction(m_aboutSeparator, m_verification);
    }
    update();
}

void WindowMenu::addSaving(std::function<bool()> canSave)
{
    m_canSave = std::move(canSave);
    m_saveAsFlac = new QAction(tr("Save as FLAC..."), this);
    m_saveAsFlac->setToolTip(tr("Saves the disc's tracks as FLAC files, read as a play reads them and checked, "
                                "with their titles, a cue sheet and a log"));
    connect(m_saveAsFlac, &QAction::triggered, this, [this] {
        if (m_canSave())
            emit saveWanted();
    });
    if (m_menu) {
        m_menu->insertSeparator(m_aboutSeparator);
        m_menu->insertAction(m_aboutSeparator, m_saveAsFlac);
    }
    update();
}

QString WindowMenu::aboutText()
{
    return tr("Rondalin %1\n"
              "Plays the audio CD in the drive, or a disc image, round and round, in order or at random.\n\n"
              "Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later)\n"
              "Home page: %2")
        .arg(QStringLiteral(RONDALIN_VERSION), QStringLiteral(RONDALIN_HOMEPAGE));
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
