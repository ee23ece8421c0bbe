// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plain_tool_tips.h"

#include <QApplication>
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

    static void followPalette()
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QToolTip::setPalette(toolTipPaletteFor(QApplication::palette(), QToolTip::palette()));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
            followPalette();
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

bool isDark(const QColor &color)
{
    return color.lightnessF() < 0.5;
}

}  // namespace

QPalette toolTipPaletteFor(const QPalette &application, const QPalette &toolTip)
{
    const QColor window = application.color(QPalette::Window);
    if (isDark(toolTip.color(QPalette::ToolTipBase)) == isDark(window))
        return toolTip;
    QPalette followed = toolTip;
    const QColor base = isDark(window) ? window.lighter(130) : window.darker(106);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        followed.setColor(group, QPalette::ToolTipBase, base);
        followed.setColor(group, QPalette::ToolTipText, application.color(group, QPalette::WindowText));
        // The tip is drawn by its label, in the window and text roles.
        followed.setColor(group, QPalette::Window, base);
        followed.setColor(group, QPalette::WindowText, application.color(group, QPalette::WindowText));
    }
    return followed;
}

void installPlainToolTips()
{
    static QObject *installed = nullptr;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new PlainToolTips(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
    PlainToolTips::followPalette();
}

QString plainToolTipMarkup(const QString &plain)
{
    return QStringLiteral("<p style=\"white-space:pre\">") + plainLines(plain).toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace rondalin
