// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QTimer>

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

}  // namespace

int main(int argc, char **argv)
{
    // Before anything else, so that a session ending while the player starts closes it once
    // the window is up rather than ending it by the signal's default action.
    rondalin::installTerminationHandlers();
    if (const auto status = rondalin::readCommandLine(argc, argv))
        return *status;
    const bool setForX = drawWithoutSharedMemoryForX();
    QApplication app(argc, argv);
    if (setForX)
        qunsetenv(kNoSharedMemoryForX);
    QApplication::setApplicationName(QStringLiteral("Rondalin"));
    QApplication::setDesktopFileName(QStringLiteral("rondalin"));
    if (rondalin::handOverToRunningPlayer())
        return 0;
    // Before any window: each widget takes its texts in the user's language as it is made.
    rondalin::installTranslations(app);

    rondalin::DeviceOptions options;
    options.opener = rondalin::cdioDriveOpener();
    options.outputFactory = &rondalin::makeSystemAudioOutput;
    rondalin::Form form(rondalin::listDriveDesignations(), std::move(options));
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
    form.show();
    // The first status run as soon as the window is up, so that a disc plays at once.
    QTimer::singleShot(0, &form, [&form] { form.M->updateStatusNow(); });
    // On the bus once the event loop runs, so that the window's first paint never waits for it.
    rondalin::MprisService mpris(form);
    QTimer::singleShot(0, &mpris, [&mpris] { mpris.registerOnSessionBus(); });
    return app.exec();
}
