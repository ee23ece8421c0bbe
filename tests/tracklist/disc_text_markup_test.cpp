// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include "app/form.h"
#include "device/drives/cdio_drive.h"
#include "disc_image_writer.h"
#include "support/manual_output.h"
#include "widgets/track_button.h"

// Disc text and designations that look like markup, through a real cue image, libcdio and the
// real window: every tooltip and description shows them as the characters they are, and a
// tooltip that names a file as an image never opens it.

namespace rondalin {
namespace {

namespace fs = std::filesystem;

// What a reader says of a control after its role: a track button is read by its name alone,
// in words; the other controls tell a description after their name.
QString spoken(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return {};
    return iface->text(qobject_cast<TrackButton *>(widget) ? QAccessible::Name : QAccessible::Description);
}

// Tells whether a file was opened since the last look, by the kernel's own account.
class OpenWatch {
public:
    explicit OpenWatch(const fs::path &file)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          m_watch(m_fd >= 0 ? ::inotify_add_watch(m_fd, file.c_str(), IN_OPEN | IN_ACCESS) : -1)
    {
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ready() const { return m_watch >= 0; }
    bool opened()
    {
        char events[4096];
        bool any = false;
        while (::read(m_fd, events, sizeof events) > 0)
            any = true;
        return any;
    }

private:
    int m_fd;
    int m_watch;
};

QLabel *shownToolTip()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            return qobject_cast<QLabel *>(widget);
    }
    return nullptr;
}

// Hovers `widget` as the user would and returns the text the tooltip shows, after painting it.
QString hover(QWidget *widget)
{
    QToolTip::hideText();
    const QPoint at = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    QLabel *tip = shownToolTip();
    if (!tip)
        return QStringLiteral("(no tooltip)");
    tip->grab();
    QTextDocument shown;
    if (Qt::mightBeRichText(tip->text()))
        shown.setHtml(tip->text());
    else
        shown.setPlainText(tip->text());
    const QString text = shown.toPlainText();
    QToolTip::hideText();
    return text;
}

TEST(DiscTextMarkup, ShowsLiterallyInEveryTooltipAndDescriptionAndOpensNoFile)
{
    QTemporaryDir dir;
    const fs::path at(dir.path().toStdString());
    const fs::path probe = at / "probe.png";
    std::ofstream(probe) << "not an image";
    const std::string probeUrl = "file://" + probe.string();
    OpenWatch watch(probe);
    ASSERT_TRUE(watch.ready());

    // Qt itself, handed such a tooltip, reads the file: the watch sees it.
    QToolTip::showText(QPoint(10, 10), QString::fromStdString("<img src=" + probeUrl + ">"));
    ASSERT_NE(shownToolTip(), nullptr);
    shownToolTip()->grab();
    QToolTip::hideText();
    ASSERT_TRUE(watch.opened()) << "an image tooltip did not open its file; the test cannot tell";

    struct Case {
        const char *name;
        std::string written;  // in the cue sheet
        QString shown;        // the field, as every tooltip and description shows it
    };
    const Case kCases[] = {
        {"an image of a system file and bold", "<img src=file:///etc/hostname><b>x</b>",
         QStringLiteral("<img src=file:///etc/hostname><b>x</b>")},
        {"an image of the watched file", "<img src=" + probeUrl + ">", QString::fromStdString("<img src=" + probeUrl + ">")},
        {"entities", "&amp; &lt;b&gt; &#65; &nbsp;", QStringLiteral("&amp; &lt;b&gt; &#65; &nbsp;")},
        {"a document with a style", "<!DOCTYPE html><html><body style='color:red'>red</body></html>",
         QStringLiteral("<!DOCTYPE html><html><body style='color:red'>red</body></html>")},
        {"a table faking another track", "<table><tr><td>Track 9</td></tr></table>",
         QStringLiteral("<table><tr><td>Track 9</td></tr></table>")},
        {"a right-to-left override", "abc\u202Edef<i>", QStringLiteral("abcdef<i>")},
        {"isolates and embeddings", "\u2067x\u2069\u202By\u202C", QStringLiteral("xy")},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path cue = at / "markup.cue";
        DiscImageLayout disc;
        disc.tracks = {TrackLayout{75 * 5, false}, TrackLayout{75 * 5, false}};
        CueDiscText text;
        text.disc = {c.written, c.written};
        text.tracks = {{c.written, c.written}};
        ASSERT_TRUE(writeDiscImage(cue, disc, text));

        testing::ManualClock clock;
        DeviceOptions options{&CdioDrive::open, clock.factory(), std::chrono::milliseconds(0), {}};
        Form form({QString::fromStdString(cue.string())}, std::move(options));
        form.Form_Load();
        form.show();
        ASSERT_EQ(form.M->Tracks(), 2);
        QTest::mouseClick(form.z(1), Qt::LeftButton);
        ASSERT_EQ(form.M->Mode(), kModePlaying);

        const QString button = c.shown + QLatin1Char('\n') + c.shown;
        EXPECT_EQ(form.z(1)->toolTip(), button);
        EXPECT_EQ(hover(form.z(1)), button);
        EXPECT_EQ(spoken(form.z(1)), QStringLiteral("Track 1, 5 seconds, ") + c.shown + QStringLiteral(", playing"));
        const QString status = button + QLatin1Char('\n') + c.shown;
        EXPECT_EQ(form.Info->toolTip(), status);
        EXPECT_EQ(hover(form.Info), status);
        EXPECT_EQ(spoken(form.Info), QStringLiteral("Playing, ") + c.shown);
        // The performer of a track the sheet names nothing for is the disc's.
        EXPECT_EQ(hover(form.z(2)), QStringLiteral("Track 2\n") + c.shown);
    }

    // A designation is outside text too: the drive box's tooltip shows it as it is.
    const QString designation = QString::fromStdString("<img src=" + probeUrl + "><b>drive</b>");
    Form form({designation}, DeviceOptions{&CdioDrive::open, testing::ManualClock().factory(), {}, {}});
    form.Form_Load();
    form.show();
    EXPECT_EQ(hover(form.Drive1), designation);

    EXPECT_FALSE(watch.opened());
}

}  // namespace
}  // namespace rondalin
