// What the sound output costs the thread that builds the table before its
// window shows: constructing the output and asking for the start-up sound,
// which must hand everything else (the server connection, the stream) to
// other threads. Usage: bench_sound [QtTest options]; with or without a
// sound server (scripts/with-sound-server bench/bench_sound).
#include "TestSupport.h"
#include "audio/cServerSoundOutput.h"
#include "bankroll/cSettingsStore.h"
#include "sound/frmSoundManager.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <vector>

class bench_Sound : public QObject {
    Q_OBJECT
private slots:
    void constructAndRequestStartup() {
        QTemporaryDir folder;
        cSettingsStore settings(folder.path());
        cScriptedRandom random;
        std::vector<qint64> costsNs;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer timer;
            timer.start();
            auto output = std::make_unique<cServerSoundOutput>(
                QStringLiteral("/no/alert.wav"), QStringLiteral(LIR_AUDIO_MODULE_PATH));
            auto manager = std::make_unique<frmSoundManager>(random, settings, *output,
                                                             folder.filePath("Sounds"));
            manager->setPlayStatus(true);
            manager->pumpTheJam(QStringLiteral("startup"));
            costsNs.push_back(timer.nsecsElapsed());
            manager.reset(); // not timed: stops the sound and its worker
            output.reset();
        }
        std::sort(costsNs.begin(), costsNs.end());
        qInfo("calling thread, median of %zu: %.3f ms (fastest %.3f, slowest %.3f)", costsNs.size(),
              costsNs[costsNs.size() / 2] / 1e6, costsNs.front() / 1e6, costsNs.back() / 1e6);
        QTest::setBenchmarkResult(costsNs[costsNs.size() / 2] / 1e6, QTest::WalltimeMilliseconds);
    }
};

QTEST_GUILESS_MAIN(bench_Sound)
#include "bench_sound.moc"
