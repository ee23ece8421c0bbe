// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plain_tool_tips.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QStringList>
#include <QWidget>

#include "disc/plain_text.h"

namespace rondalin {

namespace {

class PlainToolTips : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const QString text = widget->toolTip();
        // A widget without a tooltip of its own goes its usual way: its parent's is shown.
        if (text.isEmpty())
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), plainToolTipMarkup(text), widget, QRect(), widget->toolTipDuration());
        return true;
    }
};

}  // namespace

void installPlainToolTips()
{
    static QObject *installed = nullptr;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new PlainToolTips(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

QString plainToolTipMarkup(const QString &plain)
{
    return QStringLiteral("<p style=\"white-space:pre\">") + plainLines(plain).toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace rondalin
