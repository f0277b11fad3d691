#include "CommandLine.h"
#include "audio/cServerSoundOutput.h"
#include "bankroll/cSettingsStore.h"
#include "cards/cClockRandom.h"
#include "dialogs/cDialogRunner.h"
#include "dialogs/cMessageBoxMessenger.h"
#include "files/AssetFolder.h"
#include "files/XdgFolders.h"
#include "session/cQuitSignals.h"
#include "session/cSingleTable.h"
#include "table/TableLog.h"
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
#include <csignal>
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
constexpr char kDisplayGone[] = "The display closed, so the table closed without saving.\n";

// Qt ends the process with a fatal message (and a core dump) when no platform
// plugin can open a display: a display server that is not there, a
// compositor that went away, a plugin that will not load. While the
// application starts, such an end is the game's own plain refusal instead.
// Qt's warnings before it, which say what failed, still reach the terminal.
//
// Later, when the display goes away under a running table (the desktop
// session ended, the display server stopped), Qt warns and calls exit(1)
// from inside its event loop, which would run the program's static
// destructors while the table is still on the stack. Nothing is stored then,
// just as with the close box, so the table leaves at once and cleanly: it
// gives up its guard and ends with success.
QtMessageHandler g_qtHandler = nullptr;
bool g_started = false;
cSingleTable* g_guard = nullptr;

// Qt looks into the runtime folder while it starts and warns when the
// session names none or one that is not private. The table checks that
// folder itself and does without it (see cSingleTable), so the warning would
// only alarm a player over something already handled.
bool runtimeFolderNotice(const QString& message) {
    return message.startsWith(QLatin1String("QStandardPaths: ")) &&
           (message.contains(QLatin1String("XDG_RUNTIME_DIR")) ||
            message.contains(QLatin1String("runtime directory")));
}

bool displayLost(const QString& message) {
    return message.startsWith(QLatin1String("The X11 connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection broke"));
}

void handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_started && displayLost(message)) {
        if (g_guard)
            g_guard->release();
        std::fputs(kDisplayGone, stderr);
        std::_Exit(0);
    }
    if (type == QtWarningMsg && runtimeFolderNotice(message))
        return;
    if (type != QtFatalMsg || g_started) {
        g_qtHandler(type, context, message);
        return;
    }
    std::fputs(kNoDisplay, stderr);
    std::_Exit(1); // nothing of the table exists yet: there is nothing to save
}

} // namespace

int main(int argc, char* argv[]) {
    ignoreRelativeXdgFolders();
    // Names the folders QStandardPaths gives the game, e.g. its data folder
    // ~/.local/share/vorlax-let-it-ride, whatever the program file is called.
    QCoreApplication::setApplicationName(QStringLiteral("vorlax-let-it-ride"));
    const cCommandLine commandLine = readCommandLine(argc, argv, stdout, stderr);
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
    g_qtHandler = qInstallMessageHandler(handleQtMessage);
    std::jthread fonts = readFontConfigurationAhead();
    QApplication app(qtArgc, qtArgv.data());
    fonts.join(); // read by now, as a rule: this gives its stack back
    g_started = true;
    installFontSubstitutions();
    installTableFont();
    QApplication::setStyle(new cTableStyle(QApplication::style()->name()));

    cSettingsStore settings;
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    cMessageBoxMessenger messenger;
    // From here on a signal to end closes the table as its close box does.
    // A message box shown before the table's own loop runs (a start-up
    // problem) is closed by it too; `quitting` then keeps that loop from
    // starting at all, since Qt's exit() reaches only loops already running.
    bool quitting = false;
    cBlockingDealPause pause;
    cQuitSignals quitSignals({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&quitSignals, &cQuitSignals::quitRequested, &app, [&pause, &quitting] {
        quitting = true;
        pause.stop();
        QCoreApplication::exit(0); // every open dialog's loop too
    });
    cSingleTable single(settings.folder(), dataFolder, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    switch (single.claim()) {
    case cSingleTable::Claim::OpenElsewhere:
        if (!single.errorString().isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(single.errorString()));
        std::fputs("The table is open already.\n", stderr);
        return 0;
    case cSingleTable::Claim::Refused:
        messenger.showMessage(single.errorString());
        return 1;
    case cSingleTable::Claim::Held:
        if (!single.errorString().isEmpty())
            messenger.showMessage(single.errorString());
        break;
    }
    if (quitting)
        return 0;
    g_guard = &single;
    cClockRandom random;
    cServerSoundOutput sound;
    cDialogRunner dialogs;
    // The working folder first, as the game has always read it; then beside
    // the program, as in a build's run/ folder; then the installed data
    // folder, found from the program's own so that a moved prefix still works.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const cAssetFolderChoice assets = chooseAssetFolder(
        {QStringLiteral("."), programFolder,
         QDir::cleanPath(programFolder + QStringLiteral("/" LIR_DATA_FROM_PROGRAM))});
    auto* table = new MainWindow({random, settings, sound, pause, messenger, dialogs, assets.folder,
                                  dataFolder, assets.found ? QStringList() : assets.tried});
    // The start-up sound is asked for before the window shows; its libraries
    // are loaded once the table is on the screen (within a second, should
    // the window never be painted).
    sound.holdEngine();
    const cAfterFirstPaint onScreen(*table, [&sound] {
        sound.releaseEngine();
        qCDebug(lcTable) << "shown";
    });
    logTableEvents(table->table());
    frmTableWindow window(table, settings, table->storedZoomPercent());
    QObject::connect(&single, &cSingleTable::activationRequested, &window, [&window] {
        qCDebug(lcTable) << "brought to the front";
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
    });
    table->Form_Load();
    if (quitting) {
        g_guard = nullptr;
        return 0;
    }
    window.show();
    const int status = QApplication::exec();
    g_guard = nullptr;
    return status;
}
