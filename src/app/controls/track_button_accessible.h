#pragma once

#include <QAccessibleWidget>

namespace rondalin {

class TrackButton;

// A track button as a screen reader sees it: a push button named by its caption, checked
// while its track is heard, whose press clicks it, so that it plays its track.
class TrackButtonAccessible : public QAccessibleWidget {
public:
    explicit TrackButtonAccessible(TrackButton *button);

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    TrackButton *button() const;
};

}  // namespace rondalin
