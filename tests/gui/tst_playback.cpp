#include "audio/cQtSoundOutput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <cmath>

namespace {
// A mono 16-bit sine tone, written as a wave file.
void writeTone(const QString& path, double seconds, double hz, int rate = 44100) {
    const int frames = int(seconds * rate);
    QByteArray samples(frames * 2, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const double fade = std::min({1.0, i / 200.0, (frames - i) / 200.0});
        const auto v = qint16(12000 * fade * std::sin(2 * M_PI * hz * i / rate));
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
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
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

// Peak absolute sample of raw s16le audio.
int peakOf(const QByteArray& raw) {
    int peak = 0;
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(raw.constData() + i))));
    return peak;
}
} // namespace

class tst_Playback : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_short, m_long, m_alert;

private slots:
    void initTestCase() {
        m_short = m_dir.filePath(QStringLiteral("short.wav"));
        m_long = m_dir.filePath(QStringLiteral("long.wav"));
        m_alert = m_dir.filePath(QStringLiteral("alert.wav"));
        writeTone(m_short, 0.6, 440);
        writeTone(m_long, 6.0, 330);
        writeTone(m_alert, 0.3, 880);
    }

    // A newer sound, or a stop, releases whoever waits for the older one.
    void newerSoundStopsTheOlder() {
        cQtSoundOutput output(m_alert);
        QThread* worker = QThread::create([&] { output.play(m_long); });
        worker->start();
        QTest::qWait(300);
        output.play(m_short);
        QVERIFY(worker->wait(3000)); // far less than the long sound's six seconds
        delete worker;
    }

    void stopReleasesTheWaitingPlay() {
        cQtSoundOutput output(m_alert);
        QThread* worker = QThread::create([&] { output.play(m_long); });
        worker->start();
        QTest::qWait(300);
        output.stop();
        QVERIFY(worker->wait(3000));
        delete worker;
    }

    // Through a real sound server: the samples reach the output, play()
    // returns only once the sound has ended, and a missing file plays the alert.
    void soundReachesTheServer_data() {
        QTest::addColumn<bool>("missing");
        QTest::newRow("wave file") << false;
        QTest::newRow("missing file plays the alert") << true;
    }
    void soundReachesTheServer() {
        QFETCH(bool, missing);
        if (!soundServerRunning())
            QSKIP("no sound server could be reached; scripts/test starts one with a null sink");
        QProcess recorder;
        recorder.start(QStringLiteral("parec"),
                       {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                        QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                        QStringLiteral("--rate=44100"), QStringLiteral("--latency-msec=20")});
        QVERIFY(recorder.waitForStarted(5000));
        QVERIFY(recorder.waitForReadyRead(5000)); // recording from the sink's monitor now
        QTest::qWait(200);
        const QByteArray silenceBefore = recorder.readAllStandardOutput();
        cQtSoundOutput output(m_alert);
        QElapsedTimer timer;
        timer.start();
        output.play(missing ? m_dir.filePath(QStringLiteral("nope.wav")) : m_short);
        const qint64 elapsed = timer.elapsed();
        QTest::qWait(500); // let the recorder catch up with the sink
        recorder.terminate();
        recorder.waitForFinished(3000);
        const QByteArray recorded = recorder.readAllStandardOutput();
        QVERIFY2(
            peakOf(recorded) > 2000,
            qPrintable(QStringLiteral(
                           "no audio reached the sink: %1 bytes recorded, peak %2, play took %3 ms")
                           .arg(recorded.size())
                           .arg(peakOf(recorded))
                           .arg(elapsed)));
        QVERIFY(peakOf(silenceBefore) < 200);
        const qint64 length = missing ? 300 : 600;
        QVERIFY2(elapsed >= length * 8 / 10, qPrintable(QString::number(elapsed)));
    }
};

QTEST_GUILESS_MAIN(tst_Playback)
#include "tst_playback.moc"
