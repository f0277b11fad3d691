// Checks the Sounds/ folder and the built-in alert made by the build: every
// file the game can ask for is there, in the format the player expects, free
// of clipping and edge clicks, of a sensible length and an even loudness.
//
// The WAV files are parsed here by hand rather than with the library that
// wrote them, so a header it got wrong cannot hide behind it.
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QString>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPeakCeiling = 0.891250938; // -1 dBFS
// A file must start and end this close to zero (about -54 dBFS), or the
// speaker clicks when playback starts or stops.
constexpr int kEdgeLimit = 64;

struct Wav {
    QString error;
    quint16 format = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bits = 0;
    QByteArray data;
    std::vector<qint16> samples;

    double seconds() const { return rate ? double(samples.size()) / rate : 0.0; }
    double peak() const {
        int p = 0;
        for (qint16 s : samples) {
            p = std::max(p, std::abs(int(s)));
        }
        return p / 32768.0;
    }
};

Wav readWav(const QString& path) {
    Wav wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        wav.error = QStringLiteral("cannot open: ") + file.errorString();
        return wav;
    }
    const QByteArray all = file.readAll();
    const char* p = all.constData();
    if (all.size() < 12 || all.left(4) != "RIFF" || all.mid(8, 4) != "WAVE") {
        wav.error = QStringLiteral("not a RIFF/WAVE file");
        return wav;
    }
    if (qFromLittleEndian<quint32>(p + 4) != quint32(all.size() - 8)) {
        wav.error = QStringLiteral("RIFF size does not match the file size");
        return wav;
    }
    bool haveFmt = false;
    bool haveData = false;
    qsizetype at = 12;
    while (at + 8 <= all.size()) {
        const QByteArray id = all.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(p + at + 4);
        const qsizetype body = at + 8;
        if (body + qsizetype(size) > all.size()) {
            wav.error = QStringLiteral("chunk '%1' runs past the end").arg(QString::fromLatin1(id));
            return wav;
        }
        if (id == "fmt " && size >= 16) {
            wav.format = qFromLittleEndian<quint16>(p + body);
            wav.channels = qFromLittleEndian<quint16>(p + body + 2);
            wav.rate = qFromLittleEndian<quint32>(p + body + 4);
            wav.byteRate = qFromLittleEndian<quint32>(p + body + 8);
            wav.blockAlign = qFromLittleEndian<quint16>(p + body + 12);
            wav.bits = qFromLittleEndian<quint16>(p + body + 14);
            haveFmt = true;
        } else if (id == "data") {
            wav.data = all.mid(body, size);
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFmt || !haveData) {
        wav.error = QStringLiteral("missing fmt or data chunk");
        return wav;
    }
    if (wav.bits == 16) {
        wav.samples.resize(wav.data.size() / 2);
        for (std::size_t i = 0; i < wav.samples.size(); ++i) {
            wav.samples[i] = qFromLittleEndian<qint16>(wav.data.constData() + 2 * i);
        }
    }
    return wav;
}

// RMS of the loudest 400 ms, in dBFS: a rough stand-in for how loud a short
// effect seems, independent of how long its tail rings.
double loudestWindowDb(const Wav& wav) {
    const std::size_t window = std::min<std::size_t>(wav.samples.size(), 17640);
    double sum = 0.0;
    double best = 0.0;
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        const double s = wav.samples[i] / 32768.0;
        sum += s * s;
        if (i >= window) {
            const double old = wav.samples[i - window] / 32768.0;
            sum -= old * old;
        }
        if (i + 1 >= window) {
            best = std::max(best, sum / window);
        }
    }
    return 10.0 * std::log10(std::max(best, 1e-12));
}

// Verifies everything the game's player relies on; returns the first problem
// found, prefixed with the file's path, or an empty string.
QString problemWith(const QString& path, const Wav& wav, double minSeconds, double maxSeconds) {
    auto fail = [&](const QString& why) { return path + QStringLiteral(": ") + why; };
    if (!wav.error.isEmpty()) {
        return fail(wav.error);
    }
    if (wav.format != 1 || wav.bits != 16) {
        return fail(
            QStringLiteral("not 16-bit PCM (format %1, %2 bits)").arg(wav.format).arg(wav.bits));
    }
    if (wav.channels != 1 || wav.rate != 44100 || wav.blockAlign != 2 || wav.byteRate != 88200) {
        return fail(QStringLiteral("not mono 44100 Hz (%1 channels, %2 Hz, align %3, %4 B/s)")
                        .arg(wav.channels)
                        .arg(wav.rate)
                        .arg(wav.blockAlign)
                        .arg(wav.byteRate));
    }
    if (wav.data.size() % 2 != 0) {
        return fail(QStringLiteral("data chunk is not a whole number of samples"));
    }
    if (wav.seconds() < minSeconds || wav.seconds() > maxSeconds) {
        return fail(QStringLiteral("lasts %1 s, expected %2 to %3 s")
                        .arg(wav.seconds())
                        .arg(minSeconds)
                        .arg(maxSeconds));
    }
    if (wav.peak() > kPeakCeiling) {
        return fail(
            QStringLiteral("peak %1 dBFS is above -1 dBFS").arg(20 * std::log10(wav.peak())));
    }
    if (wav.peak() < 0.05) {
        return fail(QStringLiteral("practically silent"));
    }
    if (std::abs(int(wav.samples.front())) > kEdgeLimit ||
        std::abs(int(wav.samples.back())) > kEdgeLimit) {
        return fail(QStringLiteral("does not fade in and out (first %1, last %2)")
                        .arg(wav.samples.front())
                        .arg(wav.samples.back()));
    }
    return {};
}

QString soundPath(const QString& folder, int number) {
    return QStringLiteral(LIR_SOUNDS_DIR "/%1/%2.wav").arg(folder).arg(number);
}

} // namespace

class TestSoundsFolder : public QObject {
    Q_OBJECT

private slots:
    void category_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<double>("minSeconds");
        QTest::addColumn<double>("maxSeconds");

        QTest::newRow("startup") << "startup" << 1 << 35 << 0.8 << 2.8;
        // The game waits for the farewell before it closes.
        QTest::newRow("quitting") << "quitting" << 1 << 35 << 0.3 << 2.0;
        QTest::newRow("big win") << "big win" << 0 << 35 << 1.2 << 3.0;
        QTest::newRow("small win") << "small win" << 0 << 50 << 0.2 << 1.2;
        QTest::newRow("nothing") << "nothing" << 0 << 70 << 0.3 << 1.6;
        QTest::newRow("reset creds") << "reset creds" << 0 << 31 << 0.8 << 2.6;
        QTest::newRow("about jingle") << "misc" << 2 << 2 << 0.8 << 2.6;
        QTest::newRow("jackpots") << "misc" << 3 << 7 << 1.5 << 4.0;
    }

    // Every number of the range is present and playable, and no two numbers
    // of a category are the same sound.
    void category() {
        QFETCH(QString, folder);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(double, minSeconds);
        QFETCH(double, maxSeconds);

        QHash<QByteArray, int> seen;
        for (int n = first; n <= last; ++n) {
            const QString path = soundPath(folder, n);
            const Wav wav = readWav(path);
            const QString problem = problemWith(path, wav, minSeconds, maxSeconds);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            const QByteArray digest =
                QCryptographicHash::hash(wav.data, QCryptographicHash::Sha256);
            QVERIFY2(!seen.contains(digest),
                     qPrintable(
                         QStringLiteral("%1 is a copy of number %2").arg(path).arg(seen[digest])));
            seen.insert(digest, n);
        }
    }

    // No category should jump out as much louder or quieter than the rest,
    // and no single variant within one either.
    void loudnessIsEven() {
        struct Range {
            const char* folder;
            int first;
            int last;
        };
        const Range ranges[] = {{"startup", 1, 35},   {"quitting", 1, 35}, {"big win", 0, 35},
                                {"small win", 0, 50}, {"nothing", 0, 70},  {"reset creds", 0, 31},
                                {"misc", 2, 7}};
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        std::vector<double> all;
        std::vector<std::vector<double>> perCategory;
        std::vector<QString> paths;
        for (const Range& r : ranges) {
            perCategory.emplace_back();
            for (int n = r.first; n <= r.last; ++n) {
                const QString path = soundPath(QString::fromLatin1(r.folder), n);
                const Wav wav = readWav(path);
                QVERIFY2(wav.error.isEmpty() && !wav.samples.empty(), qPrintable(path));
                perCategory.back().push_back(loudestWindowDb(wav));
                all.push_back(perCategory.back().back());
                paths.push_back(path);
            }
        }
        const double overall = median(all);
        for (std::size_t i = 0; i < all.size(); ++i) {
            QVERIFY2(std::abs(all[i] - overall) <= 6.0,
                     qPrintable(QStringLiteral("%1 is at %2 dB, the median of all is %3 dB")
                                    .arg(paths[i])
                                    .arg(all[i])
                                    .arg(overall)));
        }
        for (std::size_t c = 0; c < perCategory.size(); ++c) {
            const double level = median(perCategory[c]);
            QVERIFY2(std::abs(level - overall) <= 3.0,
                     qPrintable(QStringLiteral("'%1' is typically at %2 dB, the median of all is "
                                               "%3 dB")
                                    .arg(QString::fromLatin1(ranges[c].folder))
                                    .arg(level)
                                    .arg(overall)));
        }
    }

    // The fallback the game embeds: a short, clean ding.
    void alert() {
        const QString path = QStringLiteral(LIR_ALERT_WAV);
        const QString problem = problemWith(path, readWav(path), 0.15, 0.6);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_GUILESS_MAIN(TestSoundsFolder)
#include "tst_sounds_folder.moc"
