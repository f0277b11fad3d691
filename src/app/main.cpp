#include "CommandLine.h"
#include "audio/cQtSoundOutput.h"
#include "bankroll/cSettingsStore.h"
#include "cards/cClockRandom.h"
#include "dialogs/cDialogRunner.h"
#include "dialogs/cMessageBoxMessenger.h"
#include "windows/Fonts.h"
#include "windows/MainWindow.h"
#include "windows/cBlockingDealPause.h"

#include <QApplication>
#include <QStandardPaths>
#include <cstdio>

namespace {
int runTable(int argc, char* argv[]) {
    // Names the folders QStandardPaths gives the game, e.g. its data folder
    // ~/.local/share/vorlax-let-it-ride, whatever the program file is called.
    QCoreApplication::setApplicationName(QStringLiteral("vorlax-let-it-ride"));
    const cCommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;

    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!commandLine.platformGiven && platform.isEmpty() &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("There is no display to open the table on: start it from a desktop session, "
                   "or under a virtual display with xvfb-run.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    installFontSubstitutions();
    installTableFont();

    cClockRandom random;
    cSettingsStore settings;
    cQtSoundOutput sound;
    cBlockingDealPause pause;
    cMessageBoxMessenger messenger;
    cDialogRunner dialogs;
    MainWindow table({random, settings, sound, pause, messenger, dialogs, QStringLiteral("."),
                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)});
    table.Form_Load();
    table.show();
    return app.exec();
}
} // namespace

int main(int argc, char* argv[]) {
    // Every object of the table, the sound output included, is gone by now.
    return cQtSoundOutput::endProcess(runTable(argc, argv));
}
