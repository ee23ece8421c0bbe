// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floor for a status line: a bare Qt Widgets window whose one label shows a
// new text once a second, as the player's status line does while a disc plays. The player
// benchmark runs it beside the player.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare-window"));
    window.resize(290, 60);
    QLabel label(&window);
    label.setGeometry(0, 40, 290, 20);
    QTimer tick;
    tick.setInterval(1000);
    QObject::connect(&tick, &QTimer::timeout, &label, [&label] {
        label.setText(QTime::currentTime().toString(QStringLiteral("'Track 01  'mm:ss' / 06:00'")));
    });
    tick.start();
    window.show();
    return app.exec();
}
