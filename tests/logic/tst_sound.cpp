/*
 * Checks the sound layer in three parts. First, how frmSoundManager picks a file per category from
 * start values queued in cScriptedRandom and counters kept in cSettingsStore, with the chosen
 * paths caught by cRecordingOutput. Second, how cWorker handles calls on another thread, including
 * one that never returns. Third, how cWaveFile parses wave bytes and reads files on disk. Sounds
 * handed to a worker are only checked after unload(), which the tests rely on to wait for the
 * worker, so the recorded order is the request order.
 */
#include "TestSupport.h"
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "cTestThread.h"
#include "sound/cWaveFile.h"
#include "sound/cWorker.h"
#include "sound/frmSoundManager.h"

#include <QDir>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// An operation for a worker that returns only when the test lets it. The
// standard library's locks, so ThreadSanitizer sees when the call is over.
class cStuckCall : public QObject {
    Q_OBJECT
public:
    // Runs on the worker's thread: it announces Running, then blocks until letGo() moves the state
    // to LetGo, and sets Returned as its last step so the test can tell the call has fully
    // finished. The qint16 is ignored; the test passes 0 for it.
    Q_INVOKABLE void run(qint16) {
        std::unique_lock lock(m_mutex);
        m_state = State::Running;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_state == State::LetGo; });
        m_state = State::Returned;
        m_changed.notify_all();
    }
    // Returns false if run() has not reached Running within the timeout; a run that has already
    // moved past Running also reads as false.
    bool waitUntilRunning(int milliseconds) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [this] { return m_state == State::Running; });
    }
    // Lets the call return and waits until it has.
    void letGo() {
        // Waiting for Returned, not only setting LetGo, keeps this object alive until run() has
        // left its last line, so destroying it afterwards cannot overlap the thread still inside
        // run().
        std::unique_lock lock(m_mutex);
        m_state = State::LetGo;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_state == State::Returned; });
    }

private:
    // The state only moves forward: Waiting, then Running (set by run), LetGo (set by letGo),
    // Returned (set by run). Every change is made under m_mutex and followed by notify_all.
    enum class State { Waiting, Running, LetGo, Returned };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::Waiting;
};

namespace {
// Waits until the manager's worker has handed its sound to the output.
QStringList playedAfterWorkers(frmSoundManager& manager, cRecordingOutput& output) {
    manager.unload(); // waits for any worker still running
    return output.played();
}

// Owns one sound manager and everything it is built from. Members are declared in dependency
// order: dir exists before settings uses its path, and manager is declared last so it is destroyed
// first, before the random source, store and output it refers to.
struct Manager {
    QTemporaryDir dir;
    cScriptedRandom random;
    cSettingsStore settings{dir.path()};
    cRecordingOutput output;
    std::unique_ptr<frmSoundManager> manager;

    // Start values in the manager's order: big win, small win, nothing,
    // reset creds, super.
    explicit Manager(std::initializer_list<qint16> starts = {0, 0, 0, 0, 0}) {
        // The start values are queued before the manager exists, because it draws them while being
        // constructed; startValuesAreDrawnInOrder sees all five bounds right after construction.
        random.push(starts);
        manager =
            std::make_unique<frmSoundManager>(random, settings, output, QStringLiteral("Sounds"));
        // Play status is switched on here so every test hears sounds unless it turns them off, as
        // mutedManagerTouchesNothing does.
        manager->setPlayStatus(true);
    }
    QStringList request(const QString& category, int times = 1) {
        for (int i = 0; i < times; ++i) {
            manager->pumpTheJam(category);
            manager->unload(); // one at a time, so the order is the request order
        }
        // Returns everything played since construction, not only the sounds from this call.
        return output.played();
    }
    QString stored(QLatin1StringView key) {
        return settings.readSetting(SettingsKeys::Application, SettingsKeys::Section, key,
                                    QStringLiteral("<none>"));
    }
};

// A 16-bit PCM wave file's bytes with dataBytes of silence.
QByteArray waveBytes(quint16 channels, quint32 rate, qsizetype dataBytes) {
    // Both helpers copy the value's bytes as they lie in memory, so the fields come out
    // little-endian, as RIFF needs, only on a little-endian host.
    auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // The 16 bytes are the RIFF tag, a zero RIFF size, WAVE and the fmt tag. The explicit length
    // keeps the embedded zeros, where the constructor without a length would stop at the first
    // one.
    QByteArray wav("RIFF\0\0\0\0WAVEfmt ", 16);
    // The fmt chunk holds size 16, format 1 (PCM), channels, rate, byte rate and block align for 2
    // bytes per sample, then 16 bits. With 1 channel at 8000 Hz the byte rate is 16000 and block
    // align is 2; with 0 channels both are 0.
    wav += u32(16) + u16(1) + u16(channels) + u32(rate) + u32(rate * channels * 2) +
           u16(quint16(channels * 2)) + u16(16);
    // A header with no data is 44 bytes: 12 for RIFF, 24 for fmt and 8 for the data chunk's
    // header.
    wav += QByteArray("data", 4) + u32(quint32(dataBytes)) + QByteArray(dataBytes, '\0');
    return wav;
}

// Builds the paths the output is expected to record; for example, files("misc", {5, 6}) gives
// Sounds/misc/5.wav then Sounds/misc/6.wav.
QStringList files(const QString& folder, std::initializer_list<int> numbers) {
    QStringList paths;
    for (int n : numbers)
        paths << QStringLiteral("Sounds/%1/%2.wav").arg(folder).arg(n);
    return paths;
}
} // namespace

class tst_Sound : public QObject {
    Q_OBJECT
private slots:
    // Each start value comes from one draw whose bound is that category's count. Big win, small
    // win, nothing, reset creds and super draw in that order, with bounds 35, 50, 70, 31 and 5.
    void startValuesAreDrawnInOrder() {
        Manager m({7, 8, 9, 10, 3});
        QCOMPARE(m.random.m_bounds, (QList<qint16>{35, 50, 70, 31, 5}));
        QCOMPARE(m.manager->bigWinNum(), qint16(7));
        QCOMPARE(m.manager->smallWinNum(), qint16(8));
        QCOMPARE(m.manager->nothingNum(), qint16(9));
        QCOMPARE(m.manager->resetCredsNum(), qint16(10));
        QCOMPARE(m.manager->superNum(), qint16(3));
    }

    // Super plays misc file counter + 2, and its counter wraps from 5 back to 1. A start of 3
    // plays 5, 6 and 7; the counter then goes 1, 2, 3 and plays 3, 4, 5.
    void superCyclesThroughMiscThreeToSeven() {
        Manager m({0, 0, 0, 0, 3});
        QCOMPARE(m.request(QStringLiteral("super"), 6), files("misc", {5, 6, 7, 3, 4, 5}));
    }

    // Each category plays its current counter, then moves it on, going back to 1 once it passes
    // the category's count. So a start of 0 plays file 0 once, but a wrap never returns to 0.
    // About plays misc 2 whatever the super start is.
    void countersWrapToOne_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QList<qint16>>("starts");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing from 0")
            << "nothing" << QList<qint16>{0, 0, 0, 0, 0} << files("nothing", {0, 1, 2});
        QTest::newRow("nothing past 70")
            << "nothing" << QList<qint16>{0, 0, 69, 0, 0} << files("nothing", {69, 70, 1});
        QTest::newRow("big win past 35")
            << "big win" << QList<qint16>{35, 0, 0, 0, 0} << files("big win", {35, 1, 2});
        QTest::newRow("small win past 50")
            << "small win" << QList<qint16>{0, 50, 0, 0, 0} << files("small win", {50, 1, 2});
        QTest::newRow("reset creds past 31")
            << "reset creds" << QList<qint16>{0, 0, 0, 31, 0} << files("reset creds", {31, 1, 2});
        QTest::newRow("about is always misc 2")
            << "about" << QList<qint16>{0, 0, 0, 0, 4} << files("misc", {2, 2, 2});
    }
    void countersWrapToOne() {
        QFETCH(QString, category);
        QFETCH(QList<qint16>, starts);
        QFETCH(QStringList, expected);
        Manager m({starts[0], starts[1], starts[2], starts[3], starts[4]});
        QCOMPARE(m.request(category, 3), expected);
    }

    // Category names must match exactly: a different case, a trailing space or an empty string all
    // miss. A miss neither plays anything nor writes the startup key.
    void unknownCategoriesDoNothing_data() {
        QTest::addColumn<QString>("category");
        QTest::newRow("capital S") << "Startup";
        QTest::newRow("trailing space") << "super ";
        QTest::newRow("other") << "jackpot";
        QTest::newRow("empty") << "";
    }
    void unknownCategoriesDoNothing() {
        QFETCH(QString, category);
        Manager m;
        QCOMPARE(m.request(category), QStringList());
        QCOMPARE(m.stored(SettingsKeys::StartupSound), QStringLiteral("<none>"));
    }

    // Unlike the other categories, startup and quitting keep their counter in the settings store,
    // under the category name followed by a backslash. A missing, zero or unreadable stored value
    // plays file 1 and stores 2; 35 plays 35 and stores 1.
    void startupAndQuittingCountThroughTheStore_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("before"); // "" = nothing stored
        QTest::addColumn<int>("played");
        QTest::addColumn<QString>("after");
        QTest::newRow("first start-up") << "startup"
                                        << "" << 1 << "2";
        QTest::newRow("start-up 35 wraps") << "startup"
                                           << "35" << 35 << "1";
        QTest::newRow("stored 0 means 1") << "startup"
                                          << "0" << 1 << "2";
        QTest::newRow("garbage means 1") << "startup"
                                         << "x7" << 1 << "2";
        QTest::newRow("first quitting") << "quitting"
                                        << "" << 1 << "2";
        QTest::newRow("quitting 12") << "quitting"
                                     << "12" << 12 << "13";
        QTest::newRow("quitting 35 wraps") << "quitting"
                                           << "35" << 35 << "1";
    }
    void startupAndQuittingCountThroughTheStore() {
        QFETCH(QString, category);
        QFETCH(QString, before);
        QFETCH(int, played);
        QFETCH(QString, after);
        Manager m;
        const QString key = category + QLatin1Char('\\');
        // The value is written only when the row gives one, so the rows with an empty before
        // exercise the missing-key case.
        if (!before.isEmpty())
            m.settings.writeSetting(SettingsKeys::Application, SettingsKeys::Section, key, before);
        QCOMPARE(m.request(category), files(category, {played}));
        // The key is read back through the same name, converted to Latin-1 because stored() takes
        // a QLatin1StringView; the temporary QByteArray lives until the whole expression ends.
        QCOMPARE(m.stored(QLatin1StringView(key.toLatin1())), after);
    }

    void quittingPlaysOnTheCallersThread() {
        Manager m;
        // No worker involved: the sound is in the output when the call returns.
        m.manager->pumpTheJam(QStringLiteral("quitting"));
        QCOMPARE(m.output.played(), files("quitting", {1}));
        // The test expects isPlaying to be false at once, since this sound never went to a worker.
        QVERIFY(!m.manager->isPlaying());
    }

    // With play status off, every category, startup and quitting included, must leave the output
    // empty, the counters at their start values and the settings file never created.
    void mutedManagerTouchesNothing() {
        Manager m({3, 4, 5, 6, 2});
        m.manager->setPlayStatus(false);
        for (const char* c : {"startup", "quitting", "big win", "small win", "nothing", "super",
                              "reset creds", "about"})
            m.manager->pumpTheJam(QLatin1String(c));
        QCOMPARE(playedAfterWorkers(*m.manager, m.output), QStringList());
        QCOMPARE(m.manager->bigWinNum(), qint16(3));
        QCOMPARE(m.manager->superNum(), qint16(2));
        QVERIFY(!QFile::exists(m.settings.filePath(SettingsKeys::Application)));
    }

    void workerRunsTheNamedOperationAndCanBeStopped() {
        QSemaphore started, release;
        // An output that plays until it is stopped: the worker stays busy.
        class BlockingOutput : public cSoundOutput {
        public:
            QSemaphore* started;
            QSemaphore* release;
            // Signals that the worker has reached play(), then blocks until stop() hands back a
            // permit. release starts at zero, so only stop() can free it.
            void play(const QString&) override {
                started->release();
                release->acquire();
            }
            void stop() override { release->release(); }
        } output;
        output.started = &started;
        output.release = &release;
        QTemporaryDir dir;
        cSettingsStore settings(dir.path());
        cScriptedRandom random;
        frmSoundManager manager(random, settings, output, QStringLiteral("Sounds"));
        manager.setPlayStatus(true);
        manager.pumpTheJam(QStringLiteral("about")); // returns at once
        // The five-second limit turns a worker that never starts into a failure instead of a hang.
        QVERIFY(started.tryAcquire(1, 5000));
        QVERIFY(manager.isPlaying());
        manager.unload(); // stops the output, which releases the worker
        // Once unload returns the worker is idle, since play() could only return after stop().
        QVERIFY(!manager.isPlaying());
    }

    // A call that ignores the interrupt is left behind: quitting must neither
    // hang on it nor abort (a running thread must never be destroyed).
    void workerLeavesACallThatWillNotStop() {
        // Declared outside the inner scope so it outlives the worker: the thread that worker
        // leaves behind is still inside target.run() after the scope closes.
        cStuckCall target;
        {
            cWorker worker; // no interrupt: nothing can make the call return
            QVERIFY(worker.startWorkerCall(&target, "run", 0));
            QVERIFY(target.waitUntilRunning(5000));
            // The warning is registered before the closing brace, because the message is expected
            // while the worker is being destroyed there.
            QTest::ignoreMessage(QtWarningMsg,
                                 "A sound did not stop in time; quitting without waiting for it.");
        }
        target.letGo(); // the thread left behind returns before its target goes
    }

    void workerRefusesUnknownOperations() {
        cWorker worker;
        QObject target;
        // Neither an unknown method name nor a null target starts anything, and the worker reports
        // no work afterwards.
        QVERIFY(!worker.startWorkerCall(&target, "noSuchOperation", 0));
        QVERIFY(!worker.startWorkerCall(nullptr, "playMySound", 0));
        QVERIFY(!worker.isWorkerBusy());
    }

    void waveFilesAreParsed() {
        // Built by hand rather than with waveBytes, so that an odd-sized chunk can sit between fmt
        // and data. The format is 2 channels at 8000 Hz, with byte rate 32000 and block align 4.
        QByteArray wav("RIFF\0\0\0\0WAVEfmt ", 16);
        auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
        wav += u32(16) + u16(1) + u16(2) + u32(8000) + u32(32000) + u16(4) + u16(16);
        wav += QByteArray("LIST", 4) + u32(3) + QByteArray("abc\0", 4); // odd chunk, padded
        wav += QByteArray("data", 4) + u32(16000) + QByteArray(16000, '\0');
        const auto parsed = cWaveFile::parse(wav);
        QVERIFY(parsed);
        QCOMPARE(parsed->channels, 2);
        QCOMPARE(parsed->sampleRate, 8000);
        // 16000 data bytes at 32000 bytes per second last 500 ms.
        QCOMPARE(parsed->durationMs(), 500);
        // The first 60 bytes hold 36 of RIFF and fmt, 12 of the padded LIST chunk and the 8-byte
        // data header. That leaves only 4 of the 16000 data bytes the header promises.
        QVERIFY(!cWaveFile::parse(wav.left(60))); // truncated data
        QByteArray eightBit = wav;
        // Byte 34 is the low byte of bits per sample (12 RIFF bytes, 8 of fmt header, then 14
        // bytes of fields), so this marks the file as 8-bit audio, which must be refused.
        eightBit[34] = 8;
        QVERIFY(!cWaveFile::parse(eightBit));
        QVERIFY(!cWaveFile::parse("not a wave file at all"));
        // Headers no sound server would play as they are; one hertz would
        // also stretch a small file over hours.
        QVERIFY(cWaveFile::parse(waveBytes(1, 8000, 16)));
        QVERIFY(!cWaveFile::parse(waveBytes(1, 1, 16)));
        QVERIFY(!cWaveFile::parse(waveBytes(0, 8000, 16)));
    }

    // Whatever sits where a sound should be, reading it returns at once with
    // nothing (the output then plays its alert) instead of blocking on a FIFO
    // or filling memory from a device.
    void soundFilesThatAreNotWhatTheySeemAreRefused_data() {
        // Each kind puts something different at 1.wav; only the file exactly at kMaxFileBytes
        // should come back as a wave.
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("folder") << "folder";
        QTest::newRow("wave file over the size limit") << "huge";
        QTest::newRow("wave file at the size limit is read") << "largest";
    }
    void soundFilesThatAreNotWhatTheySeemAreRefused() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("1.wav"));
        const QByteArray name = QFile::encodeName(path);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("1.wav")));
        } else {
            // The header is 44 bytes, so data fills the file to exactly kMaxFileBytes, or to 2
            // bytes past it for the huge row.
            const qsizetype header = waveBytes(1, 44100, 0).size();
            const qsizetype data =
                cWaveFile::kMaxFileBytes - header + (kind == QLatin1String("huge") ? 2 : 0);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write(waveBytes(1, 44100, data)) > 0);
        }
        std::optional<cWaveFile> wave;
        // Reading on another thread lets the test notice a read that never returns, instead of
        // blocking itself.
        cTestThread reader([&] { wave = cWaveFile::read(path); });
        if (!reader.waitFor(5000)) {
            // Turning up as the FIFO's writer, then leaving, frees the reader.
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            QFAIL("reading the sound blocked");
        }
        // Every kind except the file at the limit must read as nothing.
        QCOMPARE(bool(wave), kind == QLatin1String("largest"));
    }
};

QTEST_GUILESS_MAIN(tst_Sound)
#include "tst_sound.moc"
