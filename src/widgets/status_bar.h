// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <memory>

#include <QString>
#include <QTextLayout>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace rondalin {

// A status bar of text panels counted from 1; the window uses one, as wide as the bar.
//
// The text changes every second while a disc plays, mostly in its last characters, so the
// bar draws its panel itself and repaints only the characters that changed, and nothing at
// all for the same text or while the window cannot be seen (minimised or hidden); what was
// held back is drawn when it is shown again. Each text is shaped once, when it is set: its
// layout both finds the changed characters and draws them.
//
// Beside the text, at the panel's end, it shows a note when the player is not plainly
// playing or the titles are being looked up: a mark and a word or two, with a sentence that
// says what is wrong and what to do in the bar's description. A note that is new is announced.
class StatusBar : public QWidget {
    Q_OBJECT

public:
    // Who a note comes from; the player's is shown before the titles', those before the checks',
    // those before a setting's that could not be saved, and those before a save's progress.
    enum class NoteFrom { Player, Titles, Checks, Settings, Saving };

    explicit StatusBar(QWidget *parent = nullptr);

    // Shows a note (`mark` beside the text, `sentence` told); an empty sentence takes it away.
    // A note that only informs (`trouble` false) is marked "i", any other "!".
    void setNote(NoteFrom from, const QString &mark, const QString &sentence, bool trouble = true);
    // The same, never announced: for a note that moves on by itself (a check's progress),
    // whose news are announced on their own.
    void setQuietNote(NoteFrom from, const QString &mark, const QString &sentence, bool trouble = true);
    // The mark shown, or empty: the player's note before the titles'.
    QString noteMark() const;
    // The sentences of every note shown, in order, or empty.
    QString noteSentences() const;
    // Where the note's mark and word are drawn; empty when there is none.
    QRect noteRect() const;

    // What plays ("Playing, Second Wind"), or empty: the bar's description is this followed
    // by the notes' sentences, and a press is followed by this, not by the notes again.
    void setStatusDescription(const QString &description);
    QString statusDescription() const { return m_statusDescription; }
    // What plays, in more words, for the bar's tooltip, which ends with the notes' sentences.
    void setStatusToolTip(const QString &toolTip);

    // A panel that does not exist takes no text and reads empty.
    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;
    // The status line in words, as a screen reader reads it ("Track 8, 52 seconds of 2 minutes
    // 10 seconds"), while the screen shows its figures; empty when the panel's text reads as it
    // stands ("Stop", "No disk").
    void setSpokenText(const QString &words);
    // What a reader is given as the bar's text: the words, else the panel's text.
    QString spokenText() const { return m_spoken.isEmpty() ? m_text : m_spoken; }
    // Where panel 1 lies in the bar.
    QRect panelRect() const;

    // After a press that changes what plays: once the status has settled, a screen reader is
    // told what it is now (the bar's description, such as "Playing, Second Wind", or else its
    // text, such as "Stop"), as a notification that interrupts nothing the press itself said.
    // Presses in quick succession make one announcement.
    void announceStatusSoon();
    // Tells a screen reader `message` as a notification: at once, or, when another was told a
    // moment ago, once the reader has had time to speak that one (in turn, none lost).
    void announce(const QString &message);
    // The last thing announced.
    QString announcement() const { return m_announcement; }
    // What the notification says now, the last one told to a reader.
    QString toldAnnouncement() const { return m_told; }

signals:
    // `message` was announced, whether or not a screen reader listens.
    void announced(const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawHeldBack();
    void tell(const QString &message);
    bool canBeSeen() const;
    QRect textRect() const;
    // Where the painted text and the panel's text differ once drawn: from their first
    // different character on.
    QRect changedRect();
    // The text laid out in the bar's font, as drawText would lay it out; kept until the text
    // or the font changes.
    using Layout = std::shared_ptr<const QTextLayout>;
    const QTextLayout &laidOut(Layout &kept, const QString &text) const;
    const QTextLayout &textLayout() const { return laidOut(m_textLayout, m_text); }
    void describe();
    void drawNote(QPainter &painter) const;
    QFont noteFont() const;

    QString m_text;     // the panel's text
    QString m_spoken;   // the same in words, for a reader
    QString m_painted;  // the text the screen shows, or was last asked to show
    mutable Layout m_textLayout;
    mutable Layout m_paintedLayout;
    QString m_announcement;
    QString m_told;
    QStringList m_queued;   // announcements waiting for their turn
    QTimer m_announceTimer;
    QTimer m_turnTimer;     // runs while the last notification told is being read
    QString m_statusDescription;
    QString m_statusToolTip;
    struct Note {
        QString mark;
        QString sentence;
        bool trouble = true;
    };
    const Note *shownNote() const;
    std::array<Note, 5> m_notes;
    bool m_quiet = false;  // within setQuietNote
};

}  // namespace rondalin
