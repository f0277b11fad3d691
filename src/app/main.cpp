#include "CommandLine.h"
#include "audio/cQtSoundOutput.h"
#include "bankroll/cSettingsStore.h"
#include "cards/cClockRandom.h"
#include "dialogs/cDialogRunner.h"
#include "dialogs/cMessageBoxMessenger.h"
#include "files/AssetFolder.h"
#include "windows/Fonts.h"
#include "windows/MainWindow.h"
#include "windows/cBlockingDealPause.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {
// Calls `then` once, right after `window` has first been painted.
class cAfterFirstPaint : public QObject {
public:
    cAfterFirstPaint(QWidget& window, std::function<void()> then) : m_then(std::move(then)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, m_then);
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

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
    // The working folder first, as the game has always read it; then beside
    // the program, as in a build's run/ folder; then the installed data
    // folder, found from the program's own so that a moved prefix still works.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const cAssetFolderChoice assets = chooseAssetFolder(
        {QStringLiteral("."), programFolder,
         QDir::cleanPath(programFolder + QStringLiteral("/" LIR_DATA_FROM_PROGRAM))});
    MainWindow table({random, settings, sound, pause, messenger, dialogs, assets.folder,
                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                      assets.found ? QStringList() : assets.tried});
    // The start-up sound is asked for before the window shows; its libraries
    // are loaded once the table is on the screen (within a second, should
    // the window never be painted).
    sound.holdEngine();
    const cAfterFirstPaint onScreen(table, [&sound] { sound.releaseEngine(); });
    table.Form_Load();
    table.show();
    return app.exec();
}
} // namespace

int main(int argc, char* argv[]) {
    // Every object of the table, the sound output included, is gone by now.
    return cQtSoundOutput::endProcess(runTable(argc, argv));
}
