// How long the table takes from construction to the end of its start-up
// sequence with the real card pictures and artwork: run it before and after
// a change that touches start-up. Usage: bench_startup [QtTest options]
#include "GuiTestSupport.h"
#include "bankroll/cSettingsStore.h"
#include "windows/MainWindow.h"

#include <QTemporaryDir>
#include <QTest>

class bench_Startup : public QObject {
    Q_OBJECT
private slots:
    void startup() {
        QTemporaryDir config;
        cScriptedRandom random;
        cSettingsStore settings(config.path());
        cRecordingOutput output;
        cNoPause pause;
        cRecordingMessenger messenger;
        cScriptedDialogs dialogs;
        QBENCHMARK {
            MainWindow window(cTableServices{random, settings, output, pause, messenger, dialogs,
                                             QStringLiteral(LIR_RUN_DIR)});
            window.Form_Load();
        }
        QVERIFY2(messenger.m_messages.isEmpty(), "the real Cards/ folder did not load");
    }
};

QTEST_MAIN(bench_Startup)
#include "bench_startup.moc"
