#include "CommandLine.h"
#include "audio/cServerSoundOutput.h"
#include "bankroll/cSettingsStore.h"
#include "cards/cClockRandom.h"
#include "dialogs/cDialogRunner.h"
#include "dialogs/cMessageBoxMessenger.h"
#include "windows/Fonts.h"
#include "windows/MainWindow.h"
#include "windows/cBlockingDealPause.h"

#include <QApplication>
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
} // namespace

int main(int argc, char* argv[]) {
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
    cServerSoundOutput sound;
    cBlockingDealPause pause;
    cMessageBoxMessenger messenger;
    cDialogRunner dialogs;
    MainWindow table({random, settings, sound, pause, messenger, dialogs, QStringLiteral("."),
                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)});
    // The start-up sound is asked for before the window shows; its libraries
    // are loaded once the table is on the screen (within a second, should
    // the window never be painted).
    sound.holdEngine();
    const cAfterFirstPaint onScreen(table, [&sound] { sound.releaseEngine(); });
    table.Form_Load();
    table.show();
    return app.exec();
}
