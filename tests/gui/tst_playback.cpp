#include "audio/cServerSoundOutput.h"
#include "cTestThread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QString kAudioModule = QStringLiteral(LIR_AUDIO_MODULE_PATH);
constexpr int kRate = 44100;
// Recordings are judged in windows of this many samples (20 ms).
constexpr int kWindow = kRate / 50;

// A mono 16-bit sine tone, written as a wave file.
void writeTone(const QString& path, double seconds, double hz) {
    const int frames = int(seconds * kRate);
    QByteArray samples(frames * 2, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const double fade = std::min({1.0, i / 200.0, (frames - i) / 200.0});
        const auto v = qint16(12000 * fade * std::sin(2 * M_PI * hz * i / kRate));
        qToLittleEndian(v, samples.data() + 2 * i);
    }
    QByteArray wav;
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    u32(36 + samples.size());
    wav.append("WAVEfmt ");
    u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
    wav.append("data");
    u32(samples.size());
    wav.append(samples);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size())
        qFatal("cannot write %s", qPrintable(path));
}

bool soundServerRunning() {
    QProcess p;
    p.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The private server of scripts/with-sound-server, whose null sink takes no
// rewinds: its monitor then records exactly what a speaker would play, and
// no other program's streams are there.
bool privateServerRunning() {
    QProcess p;
    p.start(QStringLiteral("pactl"), {QStringLiteral("get-default-sink")});
    return p.waitForFinished(5000) && p.exitCode() == 0 &&
           p.readAllStandardOutput().trimmed() == "lir_null";
}

// The playback streams the server has open, one line each.
QStringList openStreams() {
    QProcess p;
    p.start(QStringLiteral("pactl"),
            {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Records what reaches the default sink, through its monitor.
class cRecorder {
public:
    // latencyMs: how far behind the sink may run; a long one leaves it
    // rendering in long blocks, so a new stream starts late as on a cold sink.
    bool start(int latencyMs = 20) {
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                       QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                       QStringLiteral("--rate=%1").arg(kRate),
                       QStringLiteral("--latency-msec=%1").arg(latencyMs)});
        // Recording from the sink's monitor once the first bytes arrive.
        return m_parec.waitForStarted(5000) && m_parec.waitForReadyRead(5000);
    }
    QByteArray takeRecorded() { return m_parec.readAllStandardOutput(); }
    QByteArray stop() {
        QTest::qWait(500); // let the recorder catch up with the sink
        m_parec.terminate();
        m_parec.waitForFinished(3000);
        return m_parec.readAllStandardOutput();
    }

private:
    QProcess m_parec;
};

// Peak absolute sample of raw s16le audio.
int peakOf(const QByteArray& raw) {
    int peak = 0;
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(raw.constData() + i))));
    return peak;
}

// For each 20 ms window of a recording, which of the tones it holds (-1 for
// silence or a mixture), by the strongest Goertzel filter.
QList<int> toneWindows(const QByteArray& raw, const QList<double>& tones) {
    QList<int> windows;
    const qsizetype samples = raw.size() / 2;
    for (qsizetype start = 0; start + kWindow <= samples; start += kWindow) {
        double best = 0, second = 0;
        int bestTone = -1;
        for (int t = 0; t < tones.size(); ++t) {
            const double k = 2 * std::cos(2 * M_PI * tones[t] / kRate);
            double s1 = 0, s2 = 0;
            for (int i = 0; i < kWindow; ++i) {
                const double x = qFromLittleEndian<qint16>(raw.constData() + 2 * (start + i));
                const double s0 = x + k * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
            if (power > best) {
                second = best;
                best = power;
                bestTone = t;
            } else {
                second = std::max(second, power);
            }
        }
        // A tone at a quarter of the test's level still counts; a window
        // split between two tones does not.
        const double quarterLevel = std::pow(3000.0 * kWindow / 2, 2);
        windows.append(best > quarterLevel && best > 8 * second ? bestTone : -1);
    }
    return windows;
}

// Keeps every core busy for as long as it lives, as a loaded machine would.
class cBusyCores {
public:
    cBusyCores() {
        for (int i = 0; i < 2 * std::max(2, QThread::idealThreadCount()); ++i)
            m_threads.emplace_back([this] {
                unsigned spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin * 1664525u + 1013904223u;
                m_sink.fetch_add(spin, std::memory_order_relaxed);
            });
    }
    ~cBusyCores() {
        m_stop = true;
        for (auto& t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned> m_sink{0};
    std::vector<std::thread> m_threads;
};

// A sound server that accepts connections and never answers: the kernel
// queues the connection, nobody reads it.
class cStalledServer {
public:
    explicit cStalledServer(const QString& path) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (m_fd < 0 || name.size() >= qsizetype(sizeof address.sun_path))
            qFatal("cannot make the stalled server's socket");
        std::copy(name.begin(), name.end(), address.sun_path);
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_fd, 64) != 0)
            qFatal("cannot listen on %s", name.constData());
    }
    ~cStalledServer() { ::close(m_fd); }
    cStalledServer(const cStalledServer&) = delete;
    cStalledServer& operator=(const cStalledServer&) = delete;

private:
    int m_fd = -1;
};

// Plays path on a thread of its own; the time it took, or -1 when play()
// did not return in time (it is then released by stopping the output).
qint64 playBounded(cServerSoundOutput& output, const QString& path, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    cTestThread player([&] { output.play(path); });
    if (player.waitFor(limitMs))
        return timer.elapsed();
    output.stop();
    // A reader stuck opening a FIFO is freed once a writer turns up and leaves.
    const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    return -1; // the player is waited for as it goes
}
} // namespace

class tst_Playback : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_short, m_long, m_alert;
    std::unique_ptr<cStalledServer> m_stalledServer;

private slots:
    void initTestCase() {
        m_short = m_dir.filePath(QStringLiteral("short.wav"));
        m_long = m_dir.filePath(QStringLiteral("long.wav"));
        m_alert = m_dir.filePath(QStringLiteral("alert.wav"));
        writeTone(m_short, 0.6, 440);
        writeTone(m_long, 6.0, 330);
        writeTone(m_alert, 0.3, 880);
        // The stalled-server run (see CMakeLists.txt) points the whole process
        // at a server that never answers, before anything connects.
        if (qEnvironmentVariableIsSet("LIR_TEST_STALLED_SERVER")) {
            const QString socket = m_dir.filePath(QStringLiteral("stalled"));
            m_stalledServer = std::make_unique<cStalledServer>(socket);
            qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + socket));
        }
    }

    // The sound server's client library comes with the first sound, not with
    // the output, so a table starts without it; the game holds it back while
    // its window is being shown, and a sound asked for meanwhile plays once it
    // is let go. First of the tests: once loaded the library stays for the
    // rest of the process.
    void audioLibrariesComeWithTheFirstSound() {
        auto mapped = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libpulse.so");
        };
        cServerSoundOutput output(m_alert, kAudioModule);
        output.stop();
        QVERIFY(!mapped());
        output.holdEngine(std::chrono::minutes(1));
        cTestThread player([&] { output.play(m_short); });
        QVERIFY2(!player.waitFor(300), "a held play() did not wait");
        QVERIFY(!mapped());
        output.releaseEngine();
        QVERIFY2(player.waitFor(20000), "play() never returned");
        QVERIFY(mapped());
    }

    // A hold runs out on its own, so a window that is never painted still
    // gets its start-up sound; and a stop() lets a held play() go without one.
    // A module that is not there shows whether the engine was looked for.
    void heldSoundPlaysOnceTheHoldRunsOut() {
        cServerSoundOutput output(m_alert, m_dir.filePath(QStringLiteral("no-audio-module.so")));
        output.holdEngine(std::chrono::milliseconds(200));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No sound: ")));
        QVERIFY2(playBounded(output, m_short, 10000) >= 200, "play() did not wait for the hold");
    }
    void stopLetsAHeldSoundGo() {
        cServerSoundOutput output(m_alert, m_dir.filePath(QStringLiteral("no-audio-module.so")));
        output.holdEngine(std::chrono::minutes(1));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^No sound: ")));
        cTestThread player([&] { output.play(m_short); });
        // Stopped until it returns: a stop() that comes before the play() has
        // started would only stop the sound before it.
        bool returned = false;
        for (int i = 0; i < 100 && !returned; ++i) {
            output.stop();
            returned = player.waitFor(50);
        }
        QVERIFY2(returned, "a stopped play() stayed held");
    }

    // A module that is missing, cut short (an interrupted copy or upgrade) or
    // of another version costs the sound, with one word on the console, and
    // nothing else: it is never mapped or called, and play() returns at once.
    void refusedModuleLeavesTheTableSilent_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("cut short") << "cut";
        QTest::newRow("another version's") << "foreign";
    }
    void refusedModuleLeavesTheTableSilent() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString module = dir.filePath(QStringLiteral("audio-module.so"));
        if (kind == QLatin1String("cut")) {
            QFile whole(kAudioModule);
            QVERIFY(whole.open(QIODevice::ReadOnly));
            QFile cut(module);
            QVERIFY(cut.open(QIODevice::WriteOnly));
            cut.write(whole.read(std::min<qint64>(20000, whole.size() / 2)));
        } else if (kind == QLatin1String("foreign")) {
            module = QStringLiteral(LIR_FOREIGN_AUDIO_MODULE);
        }
        cServerSoundOutput output(m_alert, module);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No sound: ")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY2(playBounded(output, m_short, 5000) >= 0, "play() waited for a module it lacks");
        QVERIFY2(playBounded(output, m_short, 5000) >= 0, "a second play() did not return");
    }

    // A newer sound, or a stop, releases whoever waits for the older one.
    void newerSoundStopsTheOlder() {
        cServerSoundOutput output(m_alert, kAudioModule);
        cTestThread worker([&] { output.play(m_long); });
        QTest::qWait(300);
        output.play(m_short);
        QVERIFY(worker.waitFor(3000)); // far less than the long sound's six seconds
    }

    void stopReleasesTheWaitingPlay() {
        cServerSoundOutput output(m_alert, kAudioModule);
        cTestThread worker([&] { output.play(m_long); });
        QTest::qWait(300);
        output.stop();
        QVERIFY(worker.waitFor(3000));
    }

    // However the server behaves (none, stalled, working), a play returns and
    // so does tearing the output down: the game must be able to quit. The
    // limit only tells a hang from a slow start; it is no speed target.
    void playAndTeardownReturn() {
        cTestThread quitter([this] {
            cServerSoundOutput output(m_alert, kAudioModule);
            output.play(m_short);
        });
        QVERIFY2(quitter.waitFor(15000), "playing and tearing down the output hung");
    }

    // The game's way out after Cash Out, with a server that stopped
    // answering: the process ends once the quitting sound is given up, with
    // nothing of the sound left to wait for the server.
    void quitsPromptlyWhenTheServerStalls() {
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("stalled"));
        cStalledServer server(socket);
        QProcess quitter;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
        quitter.setProcessEnvironment(environment);
        quitter.start(QStringLiteral(LIR_QUIT_HELPER), {m_short, m_alert});
        QVERIFY(quitter.waitForStarted(5000));
        // The limit tells a quit from a wait on the server; it is no speed
        // target.
        QVERIFY2(quitter.waitForFinished(15000), "the process lingered after its last sound");
        QCOMPARE(quitter.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quitter.exitCode(), 0);
        QVERIFY2(quitter.readAllStandardError().contains("The sound server does not answer"),
                 "the server did not stall as it should have");
    }

    // Through a real sound server: the samples reach the output, play()
    // returns only once the sound has ended, and a file that is missing or
    // not what it seems plays the alert.
    void soundReachesTheServer_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("wave file") << "wave";
        QTest::newRow("missing file plays the alert") << "missing";
        QTest::newRow("FIFO plays the alert") << "fifo";
        QTest::newRow("link to /dev/zero plays the alert") << "zero";
    }
    void soundReachesTheServer() {
        QFETCH(QString, kind);
        if (!soundServerRunning())
            QSKIP("no sound server could be reached; scripts/with-sound-server starts one");
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("sound.wav"));
        if (kind == QLatin1String("wave"))
            path = m_short;
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        cRecorder recorder;
        QVERIFY(recorder.start());
        QTest::qWait(200);
        const QByteArray silenceBefore = recorder.takeRecorded();
        cServerSoundOutput output(m_alert, kAudioModule);
        const qint64 elapsed = playBounded(output, path, 20000);
        QVERIFY2(elapsed >= 0, "play() never returned");
        const QByteArray recorded = recorder.stop();
        QVERIFY2(
            peakOf(recorded) > 2000,
            qPrintable(QStringLiteral(
                           "no audio reached the sink: %1 bytes recorded, peak %2, play took %3 ms")
                           .arg(recorded.size())
                           .arg(peakOf(recorded))
                           .arg(elapsed)));
        QVERIFY(peakOf(silenceBefore) < 200);
        const qint64 length = kind == QLatin1String("wave") ? 600 : 300;
        QVERIFY2(elapsed >= length * 8 / 10, qPrintable(QString::number(elapsed)));
    }

    // Sounds played one after another on a loaded machine are each heard to
    // their end: a sound that starts late must not lose its tail to the next.
    void backToBackSoundsAreHeardToTheEnd() {
        if (!privateServerRunning())
            QSKIP("needs the private sound server of scripts/with-sound-server");
        QList<double> tones;
        QList<int> lengthsMs;
        QStringList paths;
        for (int i = 0; i < 10; ++i) {
            tones << 400 + 160 * i;
            lengthsMs << 300 + 40 * (i % 5);
            paths << m_dir.filePath(QStringLiteral("tone%1.wav").arg(i));
            writeTone(paths.last(), lengthsMs.last() / 1000.0, tones.last());
        }
        cRecorder recorder;
        QVERIFY(recorder.start(100)); // a sink that runs 100 ms behind: each sound starts late
        QByteArray recorded;
        {
            cServerSoundOutput output(m_alert, kAudioModule);
            cBusyCores busy;
            for (const QString& path : paths)
                QVERIFY2(playBounded(output, path, 20000) >= 0, "play() never returned");
        }
        recorded = recorder.stop();

        const QList<int> windows = toneWindows(recorded, tones);
        QList<int> heardMs(tones.size(), 0);
        QList<int> order;
        for (int w : windows) {
            if (w < 0)
                continue;
            heardMs[w] += 1000 * kWindow / kRate;
            if (order.isEmpty() || order.last() != w)
                order << w;
        }
        QString report;
        for (int i = 0; i < tones.size(); ++i)
            report += QStringLiteral(" %1/%2").arg(heardMs[i]).arg(lengthsMs[i]);
        qInfo("heard/length in ms:%s", qPrintable(report));
        QCOMPARE(order, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // Allowed short: one 20 ms window split with a neighbour or a fade.
        for (int i = 0; i < tones.size(); ++i)
            QVERIFY2(
                heardMs[i] >= lengthsMs[i] - 20,
                qPrintable(
                    QStringLiteral("sound %1 was cut: heard/length in ms:%2").arg(i).arg(report)));
    }

    // Once a sound has ended nothing of ours stays open on the server, so an
    // idle table costs the server and this process nothing.
    void noStreamStaysOpenAfterASound() {
        if (!privateServerRunning())
            QSKIP("needs the private sound server of scripts/with-sound-server");
        cRecorder recorder; // keeps the sink running, as a desktop's would be
        QVERIFY(recorder.start());
        cServerSoundOutput output(m_alert, kAudioModule);
        QVERIFY(playBounded(output, m_short, 20000) >= 0);
        QCOMPARE(openStreams(), QStringList());
        recorder.stop();
    }
};

QTEST_GUILESS_MAIN(tst_Playback)
#include "tst_playback.moc"
