// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include "app/command_line.h"
#include "app/form.h"
#include "app/single_instance.h"
#include "app/startup_stamp.h"
#include "app/termination_signals.h"
#include "app/translations.h"
#include "desktop/mpris_service.h"
#include "device/drives/drive_catalog.h"
#include "device/audio/system_audio_output.h"

namespace {

// The window is small and, while a disc plays, repaints a few characters a second. Sent to an
// X server through shared memory, every repaint ends with a completion event that wakes two of
// the player's threads; sent in the request itself, it costs the server a copy of a few
// kilobytes and the player nothing more. Asked of Qt for the connection it makes at start-up
// only, and only when the user has not chosen: the setting is not passed on.
constexpr char kNoSharedMemoryForX[] = "QT_XCB_NO_MITSHM";

bool drawWithoutSharedMemoryForX()
{
    if (qEnvironmentVariableIsSet(kNoSharedMemoryForX))
        return false;
    return qputenv(kNoSharedMemoryForX, "1");
}

// The disc image named on the command line as an absolute path, taken as the bytes it is;
// empty when none was named.
QString imagePath(const std::string &argument)
{
    if (argument.empty())
        return {};
    if (argument.rfind("file://", 0) == 0)
        return QUrl(QString::fromUtf8(argument)).toLocalFile();
    return QDir::current().absoluteFilePath(QFile::decodeName(QByteArray::fromStdString(argument)));
}

}  // namespace

int main(int argc, char **argv)
{
    // Before anything else, so that a session ending while the player starts closes it once
    // the window is up rather than ending it by the signal's default action.
    rondalin::installTerminationHandlers();
    std::string imageArgument;
    if (const auto status = rondalin::readCommandLine(argc, argv, &imageArgument))
        return *status;
    const bool setForX = drawWithoutSharedMemoryForX();
    QApplication app(argc, argv);
    if (setForX)
        qunsetenv(kNoSharedMemoryForX);
    QApplication::setApplicationName(QStringLiteral("Rondalin"));
    QApplication::setDesktopFileName(QStringLiteral("rondalin"));
    const QString image = imagePath(imageArgument);
    if (rondalin::handOverToRunningPlayer(image))
        return 0;
    // Before any window: each widget takes its texts in the user's language as it is made.
    rondalin::installTranslations(app);

    rondalin::DeviceOptions options;
    options.opener = rondalin::cdioDriveOpener();
    options.outputFactory = &rondalin::makeSystemAudioOutput;
    // An image named on the command line is listed first, so that start-up opens it.
    QStringList drives = rondalin::listDriveDesignations();
    if (!image.isEmpty()) {
        drives.removeAll(image);
        drives.prepend(image);
    }
    rondalin::Form form(drives, std::move(options));
    form.M->device().setRefusalExplainer(rondalin::cdioRefusalExplainer());
    // A session ending or Ctrl+C closes the window as the user would: Form_Unload stops and
    // closes the device. A signal during start-up is taken once the event loop runs, and those
    // that follow it while the player closes are dropped.
    const rondalin::TerminationSignals closeOnSignal([&form] {
        if (form.close())
            QCoreApplication::quit();
    });
    if (qEnvironmentVariableIsSet("RONDALIN_STARTUP_STAMP"))
        rondalin::stampFirstPaint(form);
    form.Form_Load();
    // An image that holds nothing to play is left for a drive with a disc; it is shown again
    // so that its note says why.
    if (!image.isEmpty() && form.Drive1->designation() != image)
        form.openImage(image);
    form.show();
    // The first status run as soon as the window is up, so that a disc plays at once.
    QTimer::singleShot(0, &form, [&form] { form.M->updateStatusNow(); });
    // On the bus once the event loop runs, so that the window's first paint never waits for it.
    rondalin::MprisService mpris(form);
    QTimer::singleShot(0, &mpris, [&mpris] { mpris.registerOnSessionBus(); });
    return app.exec();
}
