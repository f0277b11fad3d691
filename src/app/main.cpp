#include "CommandLine.h"
#include "audio/cServerSoundOutput.h"
#include "bankroll/cSettingsStore.h"
#include "cards/cClockRandom.h"
#include "dialogs/cDialogRunner.h"
#include "dialogs/cMessageBoxMessenger.h"
#include "files/AssetFolder.h"
#include "files/XdgFolders.h"
#include "session/cSingleTable.h"
#include "windows/Fonts.h"
#include "windows/MainWindow.h"
#include "windows/cBlockingDealPause.h"
#include "windows/cTableStyle.h"
#include "windows/frmTableWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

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

constexpr char kNoDisplay[] =
    "There is no display to open the table on: start it from a desktop session, "
    "or under a virtual display with xvfb-run.\n";

// Qt ends the process with a fatal message (and a core dump) when no platform
// plugin can open a display: a display server that is not there, a
// compositor that went away, a plugin that will not load. While the
// application starts, such an end is the game's own plain refusal instead.
// Qt's warnings before it, which say what failed, still reach the terminal.
QtMessageHandler g_qtHandler = nullptr;
void refuseWithoutDisplay(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type != QtFatalMsg) {
        g_qtHandler(type, context, message);
        return;
    }
    std::fputs(kNoDisplay, stderr);
    std::_Exit(1); // nothing of the table exists yet: there is nothing to save
}

// Where the one-table lock goes: the player's runtime folder, or, where the
// session names none (or a relative one, which does not count), the folder
// of the settings it guards.
QString runtimeFolder(const QString& settingsFolder) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir() ? runtime : settingsFolder;
}

} // namespace

int main(int argc, char* argv[]) {
    ignoreRelativeXdgFolders();
    // Names the folders QStandardPaths gives the game, e.g. its data folder
    // ~/.local/share/vorlax-let-it-ride, whatever the program file is called.
    QCoreApplication::setApplicationName(QStringLiteral("vorlax-let-it-ride"));
    const cCommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;

    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!commandLine.platformGiven && platform.isEmpty() &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    QByteArrayList qtArguments = commandLine.qtArguments;
    std::vector<char*> qtArgv;
    for (QByteArray& argument : qtArguments)
        qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtArguments.size());
    g_qtHandler = qInstallMessageHandler(refuseWithoutDisplay);
    std::jthread fonts = readFontConfigurationAhead();
    QApplication app(qtArgc, qtArgv.data());
    fonts.join(); // read by now, as a rule: this gives its stack back
    qInstallMessageHandler(g_qtHandler);
    installFontSubstitutions();
    installTableFont();
    QApplication::setStyle(new cTableStyle(QApplication::style()->name()));

    cSettingsStore settings;
    cSingleTable single(runtimeFolder(settings.folder()), settings.folder());
    if (single.claim() == cSingleTable::Claim::Signalled) {
        if (!single.errorString().isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(single.errorString()));
        std::fputs("The table is open already.\n", stderr);
        return 0;
    }
    cClockRandom random;
    cServerSoundOutput sound;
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
    frmTableWindow window(table, settings, table.storedZoomPercent());
    QObject::connect(&single, &cSingleTable::activationRequested, &window, [&window] {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
    });
    table.Form_Load();
    window.show();
    return app.exec();
}
