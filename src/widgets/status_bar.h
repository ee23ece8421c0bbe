// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

namespace rondalin {

// A status bar of text panels counted from 1; the window uses one, as wide as the bar.
//
// The text changes every second while a disc plays, mostly in its last characters, so the
// bar draws its panel itself and repaints only the characters that changed, and nothing at
// all for the same text or while the window cannot be seen (minimised or hidden); what was
// held back is drawn when it is shown again.
class StatusBar : public QWidget {
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    // A panel that does not exist takes no text and reads empty.
    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;
    // Where panel 1 lies in the bar.
    QRect panelRect() const;

    // After a press that changes what plays: once the status has settled, a screen reader is
    // told what it is now (the bar's description, such as "Playing, Second Wind", or else its
    // text, such as "Stop"), as a notification that interrupts nothing the press itself said.
    // Presses in quick succession make one announcement.
    void announceStatusSoon();
    // Tells a screen reader `message` at once, as a notification.
    void announce(const QString &message);
    // The last thing announced.
    QString announcement() const { return m_announcement; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawHeldBack();
    bool canBeSeen() const;
    QRect textRect() const;
    // Where `before` and `after` differ once drawn: from their first different character on.
    QRect changedRect(const QString &before, const QString &after) const;

    QString m_text;     // the panel's text
    QString m_painted;  // the text the screen shows, or was last asked to show
    QString m_announcement;
    QTimer m_announceTimer;
};

}  // namespace rondalin
