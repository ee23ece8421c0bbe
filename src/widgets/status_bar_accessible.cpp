// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/status_bar_accessible.h"

#include <algorithm>

#include "disc/plain_text.h"
#include "widgets/status_bar.h"

namespace rondalin {

namespace {

// A read-only part of the status bar without children of its own: what its two parts share.
class StatusBarPartAccessible : public QAccessibleInterface {
public:
    explicit StatusBarPartAccessible(const StatusBarAccessible *bar) : m_bar(bar) {}

    // The part borrows m_bar and does not own it; the bar's destructor deletes its parts, so they
    // do not outlive the pointer.
    bool isValid() const override { return m_bar && m_bar->isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar->window(); }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    // The Qt signature wants a mutable interface, while child(), being const, can hand the part
    // only a const one.
    QAccessibleInterface *parent() const override { return const_cast<StatusBarAccessible *>(m_bar); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        // A part has no widget to ask, so it is hidden exactly when the bar is.
        state.invisible = m_bar->state().invisible;
        return state;
    }

protected:
    const StatusBar *statusBar() const { return qobject_cast<const StatusBar *>(m_bar->object()); }

    const StatusBarAccessible *m_bar;
};

// Panel 1 as a reader lists the bar's items: a piece of text named by what it says.
class StatusPanelAccessible : public StatusBarPartAccessible {
public:
    using StatusBarPartAccessible::StatusBarPartAccessible;

    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name || type == QAccessible::Value ? plainText(m_bar->panelText()) : QString();
    }
    QRect rect() const override
    {
        const StatusBar *bar = statusBar();
        if (!bar)
            return {};
        const QRect panel = bar->panelRect();
        return QRect(bar->mapToGlobal(panel.topLeft()), panel.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
};

// What was last announced after a press, as a notification readers speak when it is shown.
class StatusAnnouncementAccessible : public StatusBarPartAccessible {
public:
    using StatusBarPartAccessible::StatusBarPartAccessible;

    QString text(QAccessible::Text type) const override
    {
        const StatusBar *bar = statusBar();
        return bar && type == QAccessible::Name ? plainText(bar->toldAnnouncement()) : QString();
    }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
};

// The note beside the status text: why the player is not plainly playing, or what the lookup of
// titles does. Its word as its name, its sentences as its description; empty and invisible
// while there is none.
class StatusNoteAccessible : public StatusBarPartAccessible {
public:
    using StatusBarPartAccessible::StatusBarPartAccessible;

    QString text(QAccessible::Text type) const override
    {
        const StatusBar *bar = statusBar();
        if (!bar)
            return {};
        if (type == QAccessible::Name)
            return plainText(bar->noteMark());
        if (type == QAccessible::Description)
            return plainText(bar->noteSentences());
        return {};
    }
    QRect rect() const override
    {
        const StatusBar *bar = statusBar();
        if (!bar)
            return {};
        const QRect note = bar->noteRect();
        return note.isEmpty() ? QRect() : QRect(bar->mapToGlobal(note.topLeft()), note.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = StatusBarPartAccessible::state();
        const StatusBar *bar = statusBar();
        if (!bar || bar->noteRect().isEmpty())
            state.invisible = true;
        return state;
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
};

}  // namespace

StatusBarAccessible::StatusBarAccessible(StatusBar *bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

StatusBarAccessible::~StatusBarAccessible()
{
    if (m_panel)
        QAccessible::deleteAccessibleInterface(m_panel);
    if (m_announcement)
        QAccessible::deleteAccessibleInterface(m_announcement);
    if (m_note)
        QAccessible::deleteAccessibleInterface(m_note);
}

QAccessibleInterface *StatusBarAccessible::child(int index) const
{
    if (index == 0) {
        if (!m_panel)
            m_panel = QAccessible::registerAccessibleInterface(new StatusPanelAccessible(this));
        return QAccessible::accessibleInterface(m_panel);
    }
    if (index == 1) {
        if (!m_announcement)
            m_announcement = QAccessible::registerAccessibleInterface(new StatusAnnouncementAccessible(this));
        return QAccessible::accessibleInterface(m_announcement);
    }
    if (index == 2) {
        if (!m_note)
            m_note = QAccessible::registerAccessibleInterface(new StatusNoteAccessible(this));
        return QAccessible::accessibleInterface(m_note);
    }
    return nullptr;
}

int StatusBarAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    if (m_panel && child == QAccessible::accessibleInterface(m_panel))
        return 0;
    if (m_announcement && child == QAccessible::accessibleInterface(m_announcement))
        return 1;
    if (m_note && child == QAccessible::accessibleInterface(m_note))
        return 2;
    return -1;
}

void *StatusBarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast must come before the conversion to void: the text interface is a second base class,
    // and its address within the object can differ from that of this.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

// The status line as a reader is given it: in words while a track plays or is paused.
QString StatusBarAccessible::panelText() const
{
    const auto *bar = qobject_cast<const StatusBar *>(object());
    return bar ? plainText(bar->spokenText()) : QString();
}

QString StatusBarAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return panelText();
    return plainText(QAccessibleWidget::text(type));
}

void StatusBarAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString StatusBarAccessible::text(int startOffset, int endOffset) const
{
    const QString all = panelText();
    const int size = static_cast<int>(all.size());
    // Readers ask for -1 as "to the end".
    const int end = endOffset < 0 ? size : std::min(endOffset, size);
    // The end is settled first so that it can bound the start. With "Stop", 2 to -1 gives "op", 3
    // to 1 gives an empty string, and 9 to 20 becomes 4 to 4, also empty.
    const int start = std::clamp(startOffset, 0, end);
    return all.mid(start, end - start);
}

int StatusBarAccessible::characterCount() const
{
    return static_cast<int>(panelText().size());
}

QRect StatusBarAccessible::characterRect(int) const
{
    return {};
}

int StatusBarAccessible::offsetAtPoint(const QPoint &) const
{
    return -1;
}

// Reports an empty run at the offset, clamped into the text, since the text carries no formatting.
QString StatusBarAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = std::clamp(offset, 0, characterCount());
    *endOffset = *startOffset;
    return {};
}

}  // namespace rondalin
