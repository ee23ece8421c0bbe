#include <QApplication>

#include "app/form.h"
#include "app/startup_stamp.h"
#include "device/drives/drive_catalog.h"
#include "device/audio/system_audio_output.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rondalin"));
    QApplication::setDesktopFileName(QStringLiteral("rondalin"));

    rondalin::DeviceOptions options;
    options.opener = rondalin::cdioDriveOpener();
    options.outputFactory = &rondalin::makeSystemAudioOutput;
    rondalin::Form form(rondalin::listDriveDesignations(), std::move(options));
    if (qEnvironmentVariableIsSet("RONDALIN_STARTUP_STAMP"))
        rondalin::stampFirstPaint(form);
    form.Form_Load();
    form.show();
    return app.exec();
}
