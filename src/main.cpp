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

int main(int argc, char **argv)
{
    // Before anything else, so that a session ending while the player starts closes it once
    // the window is up rather than ending it by the signal's default action.
    rondalin::installTerminationHandlers();
    if (const auto status = rondalin::readCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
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
