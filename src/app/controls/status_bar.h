#pragma once

#include <QWidget>

class QLabel;

namespace rondalin {

// A status bar of text panels counted from 1; the window uses one, as wide as the bar.
class StatusBar : public QWidget {
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    // A panel that does not exist takes no text and reads empty.
    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_panel = nullptr;
};

}  // namespace rondalin
