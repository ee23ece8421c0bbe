// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

namespace rondalin {

class StatusBar;

// What a screen reader sees of the status bar: an object with the status-bar role, named
// "Status", whose text is the text of panel 1. Its first child, the panel, is named by that
// text too, which is what readers that list a status bar's items speak; its second is the
// notification that tells a reader what a press changed; its third, the note beside the text,
// named by its word and described by its sentences (the bar's description ends with them too).
class StatusBarAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit StatusBarAccessible(StatusBar *bar);

    ~StatusBarAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    int childCount() const override { return 3; }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    // A read-only text without a cursor or selections.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    QString panelText() const;

private:
    // The bar draws its panel itself, so the panel is an interface without a widget of its own.
    mutable QAccessible::Id m_panel = 0;
    mutable QAccessible::Id m_announcement = 0;
    mutable QAccessible::Id m_note = 0;
};

}  // namespace rondalin
