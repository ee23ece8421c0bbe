/*
 * Lets a screen reader read the status bar's text both as its value and through the text
 * interface. Value, length and substring all come from panel 1 at the moment of asking, so no copy
 * here can go stale. Selection, attributes and character positions get fixed or empty answers.
 */
#include "app/controls/status_bar_accessible.h"

#include <algorithm>

#include "app/controls/status_bar.h"

namespace rondalin {

StatusBarAccessible::StatusBarAccessible(StatusBar *bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

void *StatusBarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The caller gets a bare void pointer, so the cast must pick this exact base, whose address
    // may differ from that of the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString StatusBarAccessible::panelText() const
{
    const auto *bar = qobject_cast<const StatusBar *>(object());
    return bar ? bar->panelText(1) : QString();
}

QString StatusBarAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return panelText();
    return QAccessibleWidget::text(type);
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
    // Since end is never negative, the clamp's bounds stay in order. With five characters, (3, 99)
    // yields the last two and (4, 2) yields nothing.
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

QString StatusBarAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = std::clamp(offset, 0, characterCount());
    *endOffset = *startOffset;
    return {};
}

}  // namespace rondalin
