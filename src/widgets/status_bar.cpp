// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/status_bar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAccessible>
#include <QStringList>
#include <QPainter>
#include <QPaintEvent>
#include <QTextLine>
#include <qdrawutil.h>

#include "disc/plain_text.h"

namespace rondalin {

namespace {

// Between the panel's frame and its text, as a label's indent.
constexpr int kIndent = 2;
constexpr int kFrameWidth = 1;
// Long enough for a press's own action and the status line it brings to be done, short
// enough to follow the press.
constexpr int kAnnounceDelayMs = 300;
// A reader fetches a notification's words when it comes to it: the next one waits this long,
// so that one told right after another (a drive picked, then why it holds nothing) does not
// take its place.
constexpr int kAnnouncementTurnMs = 500;

// Right-to-left text runs backwards from where it starts, so its changed characters are not
// found by counting from the left.
bool hasRightToLeft(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        // Nothing before the Hebrew block runs right to left.
        if (c.unicode() < 0x0590)
            return false;
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            return false;
        }
    });
}

// As wide as drawText's single line: wider than any panel, so it never wraps.
constexpr qreal kUnwrappedWidth = 0x01000000;

}  // namespace

StatusBar::StatusBar(QWidget *parent) : QWidget(parent)
{
    // It lies over the track buttons in the compact window and must hide them.
    setAutoFillBackground(true);
    setAccessibleName(tr("Status"));
    m_turnTimer.setSingleShot(true);
    m_turnTimer.setInterval(kAnnouncementTurnMs);
    connect(&m_turnTimer, &QTimer::timeout, this, [this] {
        if (!m_queued.isEmpty())
            tell(m_queued.takeFirst());
    });
    m_announceTimer.setSingleShot(true);
    m_announceTimer.setInterval(kAnnounceDelayMs);
    connect(&m_announceTimer, &QTimer::timeout, this,
            [this] { announce(m_statusDescription.isEmpty() ? m_text : m_statusDescription); });
}

void StatusBar::setNote(NoteFrom from, const QString &mark, const QString &sentence, bool trouble)
{
    Note &note = m_notes[static_cast<std::size_t>(from)];
    if (note.sentence == sentence && note.mark == mark && note.trouble == trouble)
        return;
    const bool isNew = !sentence.isEmpty() && sentence != note.sentence;
    note = sentence.isEmpty() ? Note{} : Note{mark, sentence, trouble};
    describe();
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        renamed.setChild(2);
        QAccessible::updateAccessibility(&renamed);
    }
    if (isNew && !m_quiet)
        announce(sentence);
}

void StatusBar::setQuietNote(NoteFrom from, const QString &mark, const QString &sentence, bool trouble)
{
    m_quiet = true;
    setNote(from, mark, sentence, trouble);
    m_quiet = false;
}

const StatusBar::Note *StatusBar::shownNote() const
{
    for (const Note &note : m_notes) {
        if (!note.sentence.isEmpty())
            return &note;
    }
    return nullptr;
}

QString StatusBar::noteMark() const
{
    const Note *note = shownNote();
    return note ? note->mark : QString();
}

QString StatusBar::noteSentences() const
{
    QStringList sentences;
    for (const Note &note : m_notes) {
        if (!note.sentence.isEmpty())
            sentences.append(note.sentence);
    }
    return sentences.join(QLatin1Char(' '));
}

void StatusBar::setStatusDescription(const QString &description)
{
    if (description == m_statusDescription)
        return;
    m_statusDescription = description;
    describe();
}

void StatusBar::setStatusToolTip(const QString &toolTip)
{
    if (toolTip == m_statusToolTip)
        return;
    m_statusToolTip = toolTip;
    describe();
}

void StatusBar::describe()
{
    const QString notes = noteSentences();
    QString description = m_statusDescription;
    if (!description.isEmpty() && !notes.isEmpty())
        description += QStringLiteral(". ");
    description += notes;
    description = plainText(description);
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
    QStringList tip;
    for (const QString &part : {m_statusToolTip, notes}) {
        if (!part.isEmpty())
            tip.append(part);
    }
    const QString plainTip = plainLines(tip.join(QLatin1Char('\n')));
    if (toolTip() != plainTip)
        setToolTip(plainTip);
}

QFont StatusBar::noteFont() const
{
    // A point smaller than the status text, so that a word fits beside the running status line.
    QFont smaller = font();
    if (smaller.pointSizeF() > 7)
        smaller.setPointSizeF(smaller.pointSizeF() - 1);
    return smaller;
}

QRect StatusBar::noteRect() const
{
    if (!shownNote())
        return {};
    const QRect text = textRect();
    const QFontMetrics metrics(noteFont());
    const int markSize = std::min(text.height(), metrics.height());
    const int natural = markSize + kIndent + metrics.horizontalAdvance(noteMark()) + kIndent;
    // Never over the status text: the word gives way, the mark stays.
    const QTextLayout &shown = textLayout();
    const int textWidth = shown.lineCount() > 0 ? qRound(shown.lineAt(0).horizontalAdvance()) : 0;
    const int room = text.width() - textWidth - metrics.averageCharWidth();
    const int width = std::clamp(natural, markSize + kIndent, std::max(room, markSize + kIndent));
    return QRect(text.right() - width + 1, text.top(), width, text.height());
}

// A filled disc with "!" (or "i" for a note that only informs) in the text's own colour, so that
// it keeps the text's contrast in every theme, then the note's word.
void StatusBar::drawNote(QPainter &painter) const
{
    const QRect area = noteRect();
    if (area.isEmpty())
        return;
    painter.save();
    painter.setClipRect(area);
    painter.setFont(noteFont());
    const QFontMetrics metrics(painter.font());
    const int markSize = std::min(area.height(), metrics.height()) - 2;
    const QRect mark(area.left(), area.top() + (area.height() - markSize) / 2, markSize, markSize);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawEllipse(mark);
    painter.setPen(palette().color(QPalette::Window));
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(mark, Qt::AlignCenter, shownNote()->trouble ? QStringLiteral("!") : QStringLiteral("i"));
    // Beside the running status line the word has little room: it is drawn smaller, down to a
    // size still read, before it is cut short.
    const QRect word = area.adjusted(markSize + kIndent, 0, 0, 0);
    QFont wordFont = noteFont();
    constexpr qreal kSmallestPoints = 6;
    while (QFontMetrics(wordFont).horizontalAdvance(noteMark()) > word.width() && wordFont.pointSizeF() > kSmallestPoints)
        wordFont.setPointSizeF(std::max(kSmallestPoints, wordFont.pointSizeF() - 0.5));
    painter.setFont(wordFont);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(word, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(wordFont).elidedText(noteMark(), Qt::ElideRight, word.width()));
    painter.restore();
}

void StatusBar::announce(const QString &message)
{
    m_announcement = message;
    if (message.isEmpty())
        return;
    if (m_turnTimer.isActive()) {
        m_queued.append(message);
        return;
    }
    tell(message);
}

void StatusBar::tell(const QString &message)
{
    m_told = message;
    m_turnTimer.start();
    emit announced(message);
    if (!QAccessible::isActive())
        return;
    // Readers speak a notification as it is shown, wherever the focus is.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    shown.setChild(1);
    QAccessible::updateAccessibility(&shown);
}

void StatusBar::announceStatusSoon()
{
    m_announceTimer.start();
}

void StatusBar::setPanelText(int panel, const QString &text)
{
    if (panel != 1 || text == m_text)
        return;
    const QRect noteBefore = noteRect();
    const QString before = std::exchange(m_text, text);
    // While the line is read in words, the words tell its change (setSpokenText).
    if (QAccessible::isActive() && m_spoken.isEmpty()) {
        // A reader hears the status line change as the bar's text changing, and its panel's name.
        QAccessibleTextUpdateEvent update(this, 0, before, text);
        QAccessible::updateAccessibility(&update);
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        renamed.setChild(0);
        QAccessible::updateAccessibility(&renamed);
    }
    if (!canBeSeen())
        return;  // showEvent draws it when the window is seen again
    // A longer or shorter text leaves the note another width.
    if (noteRect() != noteBefore)
        update();
    else
        update(changedRect());
    m_painted = m_text;
    m_paintedLayout = m_textLayout;
}

void StatusBar::setSpokenText(const QString &words)
{
    const QString before = spokenText();
    m_spoken = words;
    const QString now = spokenText();
    if (now == before || !QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent update(this, 0, before, now);
    QAccessible::updateAccessibility(&update);
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    renamed.setChild(0);
    QAccessible::updateAccessibility(&renamed);
}

// The bar is a stop of the Tab order, so that the status line can be read at any time; the
// frame shows the focus in the theme's highlight.
void StatusBar::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void StatusBar::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

QString StatusBar::panelText(int panel) const
{
    return panel == 1 ? m_text : QString();
}

bool StatusBar::canBeSeen() const
{
    return isVisible() && !window()->isMinimized();
}

void StatusBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored from its minimised state is not always shown again; it changes state.
    window()->installEventFilter(this);
    drawHeldBack();
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::WindowStateChange && canBeSeen())
        drawHeldBack();
    return QWidget::eventFilter(watched, event);
}

void StatusBar::drawHeldBack()
{
    if (m_painted == m_text || !canBeSeen())
        return;
    update(changedRect());
    m_painted = m_text;
    m_paintedLayout = m_textLayout;
}

QRect StatusBar::panelRect() const
{
    return rect().adjusted(1, 1, -1, 0);
}

QRect StatusBar::textRect() const
{
    const int inset = kFrameWidth + kIndent;
    return panelRect().adjusted(inset, kFrameWidth, -kFrameWidth, -kFrameWidth);
}

const QTextLayout &StatusBar::laidOut(Layout &kept, const QString &text) const
{
    if (kept && kept->text() == text)
        return *kept;
    auto layout = std::make_shared<QTextLayout>(text, font(), this);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(kUnwrappedWidth);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    kept = std::move(layout);
    return *kept;
}

QRect StatusBar::changedRect()
{
    const QRect text = textRect();
    if (layoutDirection() == Qt::RightToLeft || hasRightToLeft(m_painted) || hasRightToLeft(m_text))
        return text;
    const QTextLayout &before = laidOut(m_paintedLayout, m_painted);
    const QTextLayout &after = textLayout();
    const auto b = std::mismatch(m_painted.begin(), m_painted.end(), m_text.begin(), m_text.end()).first;
    const int same = static_cast<int>(b - m_painted.begin());
    qreal from = kUnwrappedWidth;
    qreal to = 0;
    for (const QTextLayout *layout : {&before, &after}) {
        if (layout->lineCount() == 0)
            continue;
        const QTextLine line = layout->lineAt(0);
        from = std::min(from, line.cursorToX(same));
        to = std::max(to, line.horizontalAdvance());
    }
    from = std::min(from, to);
    // Kerning and overhangs can reach a character either side of the change.
    const int slack = QFontMetrics(font()).maxWidth();
    const int left = text.left() + static_cast<int>(std::floor(from)) - slack;
    const int right = text.left() + static_cast<int>(std::ceil(to)) + slack;
    return QRect(QPoint(left, text.top()), QPoint(right, text.bottom())).intersected(text);
}

void StatusBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Laid out in another font or direction, the text takes other places: all of it again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
        m_textLayout.reset();
        m_paintedLayout.reset();
        update();
    }
}

void StatusBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect text = textRect();
    // Only a change in the text asks for a part inside the frame; anything else, all of it.
    if (!text.contains(event->rect()))
        qDrawShadePanel(&painter, panelRect(), palette(), true, kFrameWidth);
    if (hasFocus() && !text.contains(event->rect())) {
        painter.save();
        painter.setPen(QPen(palette().color(QPalette::Highlight), kFrameWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(panelRect()).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
    }
    const QRect note = noteRect();
    if (note.intersects(event->rect()))
        drawNote(painter);
    painter.setClipRect(note.isEmpty() ? text : text.adjusted(0, 0, -(text.right() - note.left() + 1), 0));
    painter.setPen(palette().color(QPalette::WindowText));
    if (layoutDirection() == Qt::RightToLeft) {
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
        return;
    }
    // Placed where drawText would place it, centred on its ascent and descent.
    const QTextLayout &shown = textLayout();
    if (shown.lineCount() == 0)
        return;
    const QTextLine line = shown.lineAt(0);
    const qreal top = text.top() + (text.height() - (line.ascent() + line.descent())) / 2;
    shown.draw(&painter, QPointF(text.left(), top));
}

}  // namespace rondalin
