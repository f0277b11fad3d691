#include "HistoryFixture.h"
#include "cWorkerGate.h"
#include "files/GameSettingsFile.h"
#include "history/cHistory.h"
#include "history/cHistorySettings.h"
#include "stats/cHistoryTally.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Long enough for a read of a few thousand hands under ThreadSanitizer.
constexpr int kWait = 60000;

void writeMaxHands(const QString& folder, int hands) {
    QSettings ini(QDir(folder).filePath(GameSettingsFile::kFileName), QSettings::IniFormat);
    ini.setValue(QStringLiteral("history/maxHands"), hands);
}

// The nice value of each of this process's threads but the calling one.
QList<int> otherThreadsNice() {
    QList<int> nice;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task.toInt() == gettid())
            continue;
        QFile stat(tasks.filePath(task) + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        // After the name in parentheses: state is the 3rd field, nice the 19th.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 16)
            nice << fields[16].toInt();
    }
    return nice;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Judged hands dealt from a seed, some played against the coach, with a
// reset now and then.
void playRandom(cHistoryFixture& f, int hands, quint32 seed) {
    QRandomGenerator rng(seed);
    for (int i = 0; i < hands; ++i) {
        const QStringList cards = cHistoryFixture::randomCards(rng);
        f.play(cards, QStringList{"RR", "RT", "TR", "TT"}[rng.bounded(4)],
               qint16(5 * rng.bounded(1, 21)), rng.bounded(2) == 1);
        if (rng.bounded(500) == 0)
            f.reset(qint32(rng.bounded(1000, 1000000)));
    }
}

void compareSummaries(const cStatsSummary& got, const cStatsSummary& want) {
    QCOMPARE(got.hands, want.hands);
    QCOMPARE(got.resets, want.resets);
    QCOMPARE(got.net, want.net);
    QCOMPARE(got.biggestWin, want.biggestWin);
    QCOMPARE(got.won, want.won);
    QCOMPARE(got.pushed, want.pushed);
    QCOMPARE(got.lost, want.lost);
    QCOMPARE(got.decisions, want.decisions);
    QCOMPARE(got.matched, want.matched);
    QVERIFY(got.mistakeCost == want.mistakeCost);
    QVERIFY(got.expected == want.expected);
    QVERIFY(got.luck == want.luck);
}

void comparePoints(const cBalancePoint& got, const cBalancePoint& want) {
    QCOMPARE(got.hand, want.hand);
    QCOMPARE(got.balance, want.balance);
    QCOMPARE(got.perfect, want.perfect);
    QCOMPARE(got.expected, want.expected);
    QCOMPARE(got.sigma, want.sigma);
    QCOMPARE(got.step, want.step);
}

// Everything the windows show of a digest, against the figures worked out
// from the same events at once.
void compareDigest(const cHistoryDigest& digest, std::span<const cHistoryEntry> entries,
                   qint64 plotSpans = cHistoryDigest::kPlotSpans) {
    const cGameAnalysis& game = cGameAnalysis::shared();
    compareSummaries(digest.summary(), cHistoryStats::summarize(entries, game));
    if (QTest::currentTestFailed())
        return;

    const auto names = digest.handNames();
    const auto wantNames = cHistoryStats::handNames(entries, game);
    for (std::size_t r = 0; r < names.size(); ++r) {
        QCOMPARE(names[r].observed, wantNames[r].observed);
        QCOMPARE(names[r].expected, wantNames[r].expected);
        QCOMPARE(names[r].chance, wantNames[r].chance);
        QCOMPARE(names[r].z, wantNames[r].z);
    }

    const std::vector<cDailyAccuracy> days = digest.tableAccuracy();
    const std::vector<cDailyAccuracy> wantDays =
        cDailyAccuracy::ofTable(std::vector<cHistoryEntry>(entries.begin(), entries.end()));
    QCOMPARE(days.size(), wantDays.size());
    for (std::size_t d = 0; d < days.size(); ++d) {
        QCOMPARE(days[d].day, wantDays[d].day);
        QCOMPARE(days[d].decisions, wantDays[d].decisions);
        QCOMPARE(days[d].right, wantDays[d].right);
    }

    const std::vector<cBalancePoint> points = digest.balancePoints();
    const std::vector<cBalancePoint> all = cHistoryStats::balanceSeries(entries, game);
    if (all.size() <= std::size_t(plotSpans)) {
        QCOMPARE(points.size(), all.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            comparePoints(points[i], all[i]);
            if (QTest::currentTestFailed())
                return;
        }
    } else {
        // Thinned: points of the full series in order, the last one and each
        // line's lowest and highest among them.
        std::size_t at = 0;
        for (const cBalancePoint& p : points) {
            while (at < all.size() && (all[at].hand != p.hand || all[at].balance != p.balance ||
                                       all[at].expected != p.expected))
                ++at;
            QVERIFY2(at < all.size(), "a point the history does not have");
            comparePoints(p, all[at++]);
        }
        comparePoints(points.back(), all.back());
        auto extremes = [](const std::vector<cBalancePoint>& v) {
            std::array<double, 6> e{1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
            for (const cBalancePoint& p : v) {
                e[0] = std::min(e[0], double(p.balance));
                e[1] = std::max(e[1], double(p.balance));
                e[2] = std::min(e[2], p.expected - 2 * p.sigma);
                e[3] = std::max(e[3], p.expected + 2 * p.sigma);
                e[4] = std::min(e[4], double(p.perfect));
                e[5] = std::max(e[5], double(p.perfect));
            }
            return e;
        };
        QCOMPARE(extremes(points), extremes(all));
    }

    const std::vector<cMistake> mistakes = cHistoryStats::mistakes(entries);
    QCOMPARE(digest.mistakes().size(), mistakes.size());
    for (std::size_t i = 0; i < mistakes.size(); ++i) {
        QCOMPARE(digest.mistakes()[i].hand, mistakes[i].hand);
        QCOMPARE(digest.mistakes()[i].decision, mistakes[i].decision);
        QCOMPARE(digest.mistakes()[i].cost, mistakes[i].cost);
        QCOMPARE(digest.mistakes()[i].time, mistakes[i].time);
    }
    std::vector<quint32> order(mistakes.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](quint32 a, quint32 b) { return mistakes[b].costsLessThan(mistakes[a]); });
    QCOMPARE(digest.costliestFirst(), order);
}

// Both figures of a tally against the files read at once and the session.
void compareTally(const cHistoryTally& tally, const cHistory& history) {
    const cHistoryLog log = history.readAll();
    compareDigest(tally.allTime(), log.entries);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tally.problemText(), log.problemText());
    compareDigest(tally.session(), history.session());
}

qint64 handsIn(std::span<const cHistoryEntry> entries) {
    return std::count_if(entries.begin(), entries.end(), [](const cHistoryEntry& e) {
        return std::holds_alternative<cHandRecord>(e);
    });
}
} // namespace

class tst_HistoryTally : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { cGameAnalysis::shared(); }

    // What the background read gives is what reading the files at once and
    // working the figures out from all their events gives.
    void theTallyAgreesWithAFullRead_data() {
        QTest::addColumn<int>("hands");
        QTest::addColumn<int>("earlier"); // events in the earlier session
        QTest::addColumn<int>("cap");
        QTest::addColumn<QByteArray>("damage"); // appended after the earlier session
        QTest::newRow("no history") << 0 << 0 << 100000 << QByteArray();
        QTest::newRow("the standard five, damaged lines between the sessions")
            << -1 << 3 << 100000 << QByteArray("1,H,garbled\n3,Q,from a newer game\n1,H,20");
        QTest::newRow("6000 hands in two files, thinned lines")
            << 6000 << 5000 << 3500 << QByteArray();
    }
    void theTallyAgreesWithAFullRead() {
        QFETCH(int, hands);
        QFETCH(int, earlier);
        QFETCH(int, cap);
        QFETCH(QByteArray, damage);
        QTemporaryDir data, settings;
        writeMaxHands(settings.path(), cap);
        cHistoryFixture f(1000000);
        if (hands < 0)
            f.playStandard();
        else
            playRandom(f, hands, 11);
        const std::span<const cHistoryEntry> entries = f.entries();
        {
            cHistory before(data.path(), settings.path());
            cHistoryFixture::feed(before, entries.first(std::size_t(earlier)));
            QFile file(before.filePath());
            QVERIFY(file.open(QIODevice::Append));
            file.write(damage);
        }
        cHistory history(data.path(), settings.path());
        cHistoryFixture::feed(history, entries.subspan(std::size_t(earlier)));
        cHistoryTally tally(history);
        QVERIFY(!tally.isReady());
        tally.read();
        QTRY_VERIFY_WITH_TIMEOUT(tally.isReady(), kWait);
        compareTally(tally, history);
        QCOMPARE(tally.percent(), 100);
    }

    // The reader gives way to the table's thread: on a machine with two
    // cores it would otherwise take turns with the table and the windows.
    void theReaderRunsBehindTheTable() {
        QTemporaryDir data, settings;
        const int tableNice = getpriority(PRIO_PROCESS, id_t(gettid()));
        const int readerNice = std::min(tableNice + 10, 19);
        if (readerNice == tableNice)
            QSKIP("the tests run at the lowest priority already");
        QVERIFY(!otherThreadsNice().contains(readerNice));
        cHistory history(data.path(), settings.path());
        cHistoryTally tally(history);
        QTRY_VERIFY_WITH_TIMEOUT(otherThreadsNice().contains(readerNice), 10000);
        QCOMPARE(getpriority(PRIO_PROCESS, id_t(gettid())), tableNice);
    }

    // Past its spans the balance lines keep what a plot draws: points of the
    // series, in order, the last one and every line's extremes, in a
    // number that stops growing with the history.
    void theBalanceLinesAreThinnedToWhatAPlotDraws() {
        cHistoryFixture f(1000000);
        playRandom(f, 3000, 3);
        cHistoryDigest digest(cGameAnalysis::shared(), 64);
        for (const cHistoryEntry& e : f.entries())
            digest.add(e);
        compareDigest(digest, f.entries(), 64);
        QVERIFY(digest.balancePoints().size() <= 2 * 64 * 12);
        QVERIFY(digest.balancePoints().size() < f.entries().size() / 2);
    }

    // Which events the read covers is settled as it starts: those recorded
    // while it runs, and after it, are added once each.
    void eventsRecordedDuringAndAfterTheReadCountOnce_data() {
        QTest::addColumn<int>("holdAt"); // percent
        QTest::newRow("before the files are read") << 0;
        QTest::newRow("while they are taken in") << 40;
    }
    void eventsRecordedDuringAndAfterTheReadCountOnce() {
        QFETCH(int, holdAt);
        cHistoryFixture f(1000000);
        playRandom(f, 400, 5);
        f.reset(5000);
        playRandom(f, 10, 6);
        const std::size_t total = f.entries().size();
        QTemporaryDir data, settings;
        cHistory history(data.path(), settings.path());
        cHistoryFixture::feed(history, std::span(f.entries()).first(300));

        cWorkerGate gate;
        gate.holdAt(holdAt);
        cHistoryTally tally(history, &cGameAnalysis::shared,
                            [&gate](int percent) { gate.step(percent); });
        QSignalSpy progressed(&tally, &cHistoryTally::progressed);
        tally.read();
        QVERIFY(gate.waitHeld(kWait));
        if (holdAt > 0) {
            QTRY_COMPARE(tally.percent(), holdAt);
            QCOMPARE(progressed.last().at(0).toInt(), holdAt);
        }
        QVERIFY(!tally.isReady());
        cHistoryFixture::feed(history,
                              std::span(f.entries()).subspan(300, 100)); // while the read is held
        tally.read();                                                    // no second read
        gate.release();
        QTRY_VERIFY_WITH_TIMEOUT(tally.isReady(), kWait);
        QCOMPARE(tally.allTime().summary().hands, handsIn(std::span(f.entries()).first(400)));
        compareTally(tally, history);

        cHistoryFixture::feed(history,
                              std::span(f.entries()).subspan(400, total - 400)); // after it
        compareTally(tally, history);
        QCOMPARE(tally.allTime().summary().hands, handsIn(f.entries()));
        QCOMPARE(tally.generation(), quint64(1));
    }

    // history.csv becoming history.1.csv drops the older file's events from
    // the files; the tally reads them again and follows on, whether the
    // rotation comes after its read or while it runs.
    void aRotationIsFollowed_data() {
        QTest::addColumn<bool>("duringTheRead");
        QTest::newRow("after the read") << false;
        QTest::newRow("during the read") << true;
    }
    void aRotationIsFollowed() {
        QFETCH(bool, duringTheRead);
        QTemporaryDir data, settings;
        writeMaxHands(settings.path(), 120);
        cHistoryFixture f(1000000);
        playRandom(f, 400, 9);
        const std::span<const cHistoryEntry> entries = f.entries();
        {
            cHistory before(data.path(), settings.path());
            cHistoryFixture::feed(before,
                                  entries.first(200)); // 120 in the older file, 80 in this one
        }
        cHistory history(data.path(), settings.path());
        cHistoryFixture::feed(history, entries.subspan(200, 10));

        cWorkerGate gate;
        if (duringTheRead)
            gate.holdAt(20);
        cHistoryTally tally(history, &cGameAnalysis::shared,
                            [&gate](int percent) { gate.step(percent); });
        tally.read();
        if (duringTheRead)
            QVERIFY(gate.waitHeld(kWait));
        else
            QTRY_VERIFY_WITH_TIMEOUT(tally.isReady(), kWait);
        QSignalSpy rotated(&history, &cHistory::rotated);
        cHistoryFixture::feed(history,
                              entries.subspan(210, 60)); // the 120th hand of the file, then more
        QCOMPARE(rotated.size(), 1);
        gate.release();
        QTRY_VERIFY_WITH_TIMEOUT(tally.isReady() && tally.generation() == (duringTheRead ? 1u : 2u),
                                 kWait);
        compareTally(tally, history);
        QVERIFY(tally.allTime().summary().hands < handsIn(entries.first(270)));
        cHistoryFixture::feed(history, entries.subspan(270, 5));
        compareTally(tally, history);
        QCOMPARE(tally.session().summary().hands, handsIn(entries.subspan(200, 75)));
    }

    // A file that cannot be read is named as reading it at once names it;
    // the figures are those of the other file, and the files stay as they were.
    void aFileThatCannotBeReadIsNamedAsBefore() {
        QTemporaryDir data, settings;
        cHistoryFixture f;
        f.playStandard();
        cHistory history(data.path(), settings.path());
        cHistoryFixture::feed(history, f.entries());
        QVERIFY(QFile::link(data.filePath(QStringLiteral("nowhere")), history.olderFilePath()));
        const QByteArray before = contents(history.filePath());
        cHistoryTally tally(history);
        tally.read();
        QTRY_VERIFY_WITH_TIMEOUT(tally.isReady(), kWait);
        QVERIFY(!tally.problemText().isEmpty());
        QVERIFY(tally.problemText().contains(history.olderFilePath()));
        compareTally(tally, history);
        QCOMPARE(tally.allTime().summary().hands, 5);
        QCOMPARE(contents(history.filePath()), before);
        QVERIFY(QFileInfo(history.olderFilePath()).isSymLink());
        QVERIFY(!QFileInfo::exists(history.olderFilePath()));
    }
};

QTEST_MAIN(tst_HistoryTally)
#include "tst_history_tally.moc"
