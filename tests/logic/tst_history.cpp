#include "HistoryFixture.h"
#include "files/GameSettingsFile.h"
#include "history/HistoryFileRead.h"
#include "history/cHistory.h"
#include "history/cHistoryFormat.h"
#include "history/cHistorySettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <iterator>
#include <latch>
#include <numeric>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

Q_DECLARE_METATYPE(cHistoryFormat::Line)
Q_DECLARE_METATYPE(cBalanceReset::Cause)

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

void writeMaxHands(const QString& folder, const QString& value) {
    QSettings ini(QDir(folder).filePath(GameSettingsFile::kFileName), QSettings::IniFormat);
    ini.setValue(QStringLiteral("coach/mode"), QStringLiteral("always"));
    ini.setValue(QStringLiteral("history/maxHands"), value);
}

std::vector<qint32> balances(const std::vector<cHistoryEntry>& entries) {
    std::vector<qint32> out;
    for (const cHistoryEntry& e : entries) {
        if (const auto* h = std::get_if<cHandRecord>(&e))
            out.push_back(h->balanceAfter);
        else
            out.push_back(-std::get<cBalanceReset>(e).balance); // resets negated
    }
    return out;
}

void compareHands(const cHandRecord& got, const cHandRecord& want) {
    QCOMPARE(got.time, want.time);
    QCOMPARE(got.stake, want.stake);
    QCOMPARE(got.bonusPlaced, want.bonusPlaced);
    QCOMPARE(got.cards, want.cards);
    for (std::size_t d = 0; d < 2; ++d) {
        QCOMPARE(got.decisions[d].choice, want.decisions[d].choice);
        QCOMPARE(got.decisions[d].best, want.decisions[d].best);
        QCOMPARE(got.decisions[d].cost, want.decisions[d].cost);
        QCOMPARE(got.decisions[d].reason, want.decisions[d].reason);
    }
    QCOMPARE(int(got.rank), int(want.rank));
    QCOMPARE(got.paid, want.paid);
    QCOMPARE(got.net, want.net);
    QCOMPARE(got.balanceAfter, want.balanceAfter);
}

// Reads a file that is sure to be the history's own layout: header, lines.
cHistoryLog readFile(const QString& path) {
    cHistoryLog log;
    cHistoryReader::readFile(path, log);
    return log;
}

// Hands of real play, told apart by their times: the n-th is stamped n
// seconds after kFirstHand.
const QDateTime kFirstHand(QDate(2027, 3, 1), QTime(12, 0), Qt::UTC);
std::vector<cHandRecord> numberedHands(int n) {
    cHistoryFixture f;
    f.playStandard();
    std::vector<cHandRecord> played;
    for (const cHistoryEntry& e : f.entries())
        if (const auto* h = std::get_if<cHandRecord>(&e))
            played.push_back(*h);
    std::vector<cHandRecord> hands;
    for (int i = 0; i < n; ++i) {
        hands.push_back(played[std::size_t(i) % played.size()]);
        hands.back().time = kFirstHand.addSecs(i);
    }
    return hands;
}

// The numbers of the hands a file holds, in its order.
std::vector<qint64> handNumbers(const QString& path) {
    std::vector<qint64> out;
    for (const cHistoryEntry& e : readFile(path).entries)
        if (const auto* h = std::get_if<cHandRecord>(&e))
            out.push_back(kFirstHand.secsTo(h->time));
    return out;
}
} // namespace

class tst_History : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A file size limit makes the kernel signal the writer as well as
        // failing the write; the game's writer handles the failed write.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    // Every field survives the line, and the net and the reasons that are
    // not stored come back the same.
    void aHandLineReadsBackAsWritten_data() {
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("decisions");
        QTest::addColumn<qint16>("stake");
        QTest::addColumn<bool>("bonus");
        QTest::newRow("mistake on bet 1, bonus")
            << QStringList{"Ac", "Ad", "7s", "2h", "Kh"} << "TR" << qint16(10) << true;
        QTest::newRow("mistake on bet 2 after bet 1 down")
            << QStringList{"2c", "7d", "Js", "4h", "9h"} << "TR" << qint16(100) << false;
        QTest::newRow("either way, a ten")
            << QStringList{"5c", "6d", "7s", "8h", "Tc"} << "TR" << qint16(5) << false;
        QTest::newRow("royal flush, bonus")
            << QStringList{"Th", "Jh", "Qh", "Kh", "Ah"} << "RR" << qint16(100) << true;
        QTest::newRow("four of a kind")
            << QStringList{"9s", "9h", "9d", "9c", "2s"} << "RR" << qint16(55) << true;
    }
    void aHandLineReadsBackAsWritten() {
        QFETCH(QStringList, cards);
        QFETCH(QString, decisions);
        QFETCH(qint16, stake);
        QFETCH(bool, bonus);
        cHistoryFixture f;
        f.play(cards, decisions, stake, bonus);
        const QByteArray line = cHistoryFormat::handLine(f.hand(0));
        QVERIFY(line.endsWith('\n'));
        QCOMPARE(line.count('\n'), 1);
        cHistoryEntry read;
        QCOMPARE(cHistoryFormat::parseLine(line.chopped(1), read), cHistoryFormat::Line::Entry);
        QVERIFY(std::holds_alternative<cHandRecord>(read));
        compareHands(std::get<cHandRecord>(read), f.hand(0));
    }

    // The example the format's description and docs/formats.md give.
    void theDocumentedExampleIsTheLineWritten() {
        cHistoryFixture f;
        f.play({"Ac", "Ad", "7s", "2h", "Kh"}, QStringLiteral("TR"), 10, true);
        QCOMPARE(cHistoryFormat::handLine(f.hand(0)),
                 QByteArray("1,H,2026-12-13T09:30:00.000Z,10,1,39,26,6,14,25,T,R,563/392,R,R,0,"
                            "Tens or Better,40,1019\n"));
    }

    void aResetLineReadsBackAsWritten_data() {
        QTest::addColumn<cBalanceReset::Cause>("cause");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("reset") << cBalanceReset::Cause::Reset
                               << QByteArray("1,B,2027-01-02T03:04:05.678Z,-19995\n");
        QTest::newRow("start") << cBalanceReset::Cause::Start
                               << QByteArray("1,S,2027-01-02T03:04:05.678Z,-19995\n");
    }
    void aResetLineReadsBackAsWritten() {
        QFETCH(cBalanceReset::Cause, cause);
        QFETCH(QByteArray, line);
        const cBalanceReset reset{QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5, 678), Qt::UTC),
                                  -19995, cause};
        QCOMPARE(cHistoryFormat::resetLine(reset), line);
        cHistoryEntry read;
        QCOMPARE(cHistoryFormat::parseLine(line.chopped(1), read), cHistoryFormat::Line::Entry);
        QCOMPARE(std::get<cBalanceReset>(read).time, reset.time);
        QCOMPARE(std::get<cBalanceReset>(read).balance, reset.balance);
        QCOMPARE(std::get<cBalanceReset>(read).cause, cause);
    }

    // A table that starts with another balance than the history's last (the
    // window was closed without Cash Out) records that balance, so the
    // statistics end where the table stands; the same balance adds nothing.
    // Only the files' ends are looked at, past a line still being written.
    void aStartWithAnotherBalanceIsRecorded_data() {
        QTest::addColumn<QByteArray>("older"); // history.1.csv; empty: none
        QTest::addColumn<QByteArray>("newer"); // history.csv
        QTest::addColumn<qint32>("start");
        QTest::addColumn<qint32>("recorded"); // -1: nothing
        const QByteArray header = cHistoryFormat::headerLine();
        const QByteArray reset = "1,B,2026-12-13T09:41:12.250Z,592\n";
        QTest::newRow("no history yet") << QByteArray() << QByteArray() << 1000 << -1;
        QTest::newRow("the last balance") << QByteArray() << header + reset << 592 << -1;
        QTest::newRow("another balance") << QByteArray() << header + reset << 617 << 617;
        QTest::newRow("after a start event")
            << QByteArray() << header + "1,S,2026-12-13T09:41:12.250Z,617\n"
            << 617 << -1;
        QTest::newRow("CR line ends")
            << QByteArray() << header + reset.chopped(1) + '\r' << 617 << 617;
        QTest::newRow("past a line cut short")
            << QByteArray() << header + reset + "1,B,2026-12-13T09:4" << 592 << -1;
        QTest::newRow("past a damaged line")
            << QByteArray() << header + reset + "1,B,20x6-12-13T09:41:12.250Z,7\n"
            << 592 << -1;
        QTest::newRow("just rotated") << header + reset << header << 617 << 617;
        QTest::newRow("rotated, the same") << header + reset << header << 592 << -1;
    }
    void aStartWithAnotherBalanceIsRecorded() {
        QFETCH(QByteArray, older);
        QFETCH(QByteArray, newer);
        QFETCH(qint32, start);
        QFETCH(qint32, recorded);
        QTemporaryDir data, settings;
        cHistory history(data.path(), settings.path(),
                         [] { return QDateTime(QDate(2026, 12, 14), QTime(8, 0), Qt::UTC); });
        if (!older.isEmpty())
            writeFile(history.olderFilePath(), older);
        if (!newer.isEmpty())
            writeFile(history.filePath(), newer);
        history.recordStart(start);
        const cHistoryLog log = history.readAll();
        if (recorded < 0) {
            QVERIFY(history.session().empty());
            return;
        }
        QCOMPARE(history.session().size(), std::size_t(1));
        const auto& event = std::get<cBalanceReset>(log.entries.back());
        QCOMPARE(event.cause, cBalanceReset::Cause::Start);
        QCOMPARE(event.balance, recorded);
        QCOMPARE(history.lastBalance(), std::optional<qint32>(recorded));
    }

    // The whole path: the recorder writes, the reader gives back the same
    // events in the same order, and the session holds them too.
    void recordedHistoryReadsBack() {
        QTemporaryDir data, settings;
        cHistoryFixture f;
        f.playStandard();
        {
            cHistory history(data.path(), settings.path());
            QSignalSpy recorded(&history, &cHistory::recorded);
            for (const cHistoryEntry& e : f.entries()) {
                if (const auto* h = std::get_if<cHandRecord>(&e))
                    history.record(*h);
                else
                    history.appendReset(std::get<cBalanceReset>(e).time,
                                        std::get<cBalanceReset>(e).balance);
            }
            QCOMPARE(recorded.size(), qsizetype(f.entries().size()));
            QCOMPARE(balances(history.session()), balances(f.entries()));
            QVERIFY(history.errorString().isEmpty());
        }
        const QByteArray file = readAll(QDir(data.path()).filePath(QStringLiteral("history.csv")));
        QVERIFY(file.startsWith("# vorlax-let-it-ride history, format 1"));
        // Another session reads it, and appends after it without a second header.
        cHistory later(data.path(), settings.path());
        const cHistoryLog log = later.readAll();
        QCOMPARE(log.skippedLines(), 0);
        QVERIFY(log.fileProblems.isEmpty());
        QCOMPARE(balances(log.entries), balances(f.entries()));
        for (std::size_t i = 0; i < log.entries.size(); ++i)
            if (const auto* h = std::get_if<cHandRecord>(&log.entries[i]))
                compareHands(*h, f.hand(i));
        later.record(f.hand(0));
        QCOMPARE(later.readAll().entries.size(), f.entries().size() + 1);
        QCOMPARE(readAll(later.filePath()).count("# vorlax"), 1);
    }

    void resetsAreStampedByTheClock() {
        QTemporaryDir data, settings;
        const QDateTime now(QDate(2026, 5, 6), QTime(7, 8, 9), Qt::UTC);
        cHistory history(data.path(), settings.path(), [now] { return now; });
        history.recordReset(750);
        const cHistoryLog log = history.readAll();
        QCOMPARE(log.entries.size(), std::size_t(1));
        QCOMPARE(std::get<cBalanceReset>(log.entries[0]).time, now);
        QCOMPARE(std::get<cBalanceReset>(log.entries[0]).balance, 750);
    }

    // A kill at any byte of a line leaves the line cut short there: every
    // complete hand before it reads, the stub is reported, and the next
    // session's line is neither glued onto the stub nor lets it pass for a
    // whole line (a stub cut inside the balance would read as a hand).
    void aKillAtAnyByteLosesOnlyTheLineBeingWritten() {
        QTemporaryDir data, settings;
        cHistoryFixture f;
        f.playStandard();
        const QString path = QDir(data.path()).filePath(QStringLiteral("history.csv"));
        {
            cHistory history(data.path(), settings.path());
            for (std::size_t i = 0; i < 3; ++i)
                history.record(f.hand(i));
        }
        const QByteArray whole = readAll(path);
        const qsizetype lastStart = whole.lastIndexOf('\n', whole.size() - 2) + 1;
        for (qsizetype cut = lastStart; cut < whole.size(); ++cut) {
            writeFile(path, whole.left(cut));
            const cHistoryLog log = readFile(path);
            QCOMPARE(log.entries.size(), std::size_t(2));
            QCOMPARE(log.cutShort, cut > lastStart ? 1 : 0);
            QCOMPARE(log.corruptLines, 0);
            {
                cHistory next(data.path(), settings.path());
                next.record(f.hand(4));
            }
            const cHistoryLog after = readFile(path);
            QCOMPARE(balances(after.entries),
                     (std::vector<qint32>{f.hand(0).balanceAfter, f.hand(1).balanceAfter,
                                          f.hand(4).balanceAfter}));
            QCOMPARE(after.cutShort, cut > lastStart ? 1 : 0);
            QCOMPARE(after.corruptLines, 0);
        }
    }

    // Past the cap the file becomes the older one, replacing the one before;
    // resets do not count as hands, neither as they are recorded nor when a
    // restart counts the file's hands again.
    void theHistoryRotatesAtTheCap() {
        QTemporaryDir data, settings;
        writeMaxHands(settings.path(), QStringLiteral("3"));
        cHistoryFixture f;
        for (int i = 0; i < 7; ++i)
            f.play({"2c", "7d", "Js", "4h", "9h"}, QStringLiteral("TT"), qint16(5 * (i + 1)),
                   false);
        auto stakes = [](const QString& path) {
            QList<int> out;
            for (const cHistoryEntry& e : readFile(path).entries)
                out << (std::holds_alternative<cHandRecord>(e) ? std::get<cHandRecord>(e).stake
                                                               : -1);
            return out;
        };
        {
            cHistory history(data.path(), settings.path());
            QCOMPARE(history.maxHands(), 3);
            history.record(f.hand(0));
            history.recordReset(100);
            history.record(f.hand(1));
            history.record(f.hand(2)); // the third hand: the reset is no hand
            QCOMPARE(stakes(history.filePath()), (QList<int>{5, -1, 10, 15}));
            QVERIFY(!QFile::exists(history.olderFilePath()));
            history.record(f.hand(3));
            QCOMPARE(stakes(history.olderFilePath()), (QList<int>{5, -1, 10, 15}));
            QCOMPARE(stakes(history.filePath()), (QList<int>{20}));
            history.record(f.hand(4));
            history.recordReset(200);
        }
        cHistory restarted(data.path(), settings.path());
        restarted.record(f.hand(5)); // the file holds two hands and a reset
        QCOMPARE(stakes(restarted.filePath()), (QList<int>{20, 25, -1, 30}));
        restarted.record(f.hand(6));
        QCOMPARE(stakes(restarted.olderFilePath()), (QList<int>{20, 25, -1, 30}));
        QCOMPARE(stakes(restarted.filePath()), (QList<int>{35}));
        QCOMPARE(restarted.readAll().entries.size(), std::size_t(5));
        QVERIFY(restarted.errorString().isEmpty());
    }

    // A file too long to count at once is counted in the background: the
    // hands in it and those recorded meanwhile both count towards the cap,
    // which is then kept a few hands late at the most, and no hand is lost.
    void aLongFileIsCountedInTheBackground() {
        QTemporaryDir data, settings;
        const int inFile = 40000; // about 1.6 MB
        writeMaxHands(settings.path(), QString::number(inFile + 3));
        cHistoryFixture f;
        f.play({"2c", "7d", "Js", "4h", "9h"}, QStringLiteral("TT"), 5, false);
        QByteArray lines = cHistoryFormat::headerLine();
        for (int i = 0; i < inFile; ++i)
            lines += cHistoryFormat::handLine(f.hand(0));
        QVERIFY(lines.size() > (1 << 20));
        writeFile(QDir(data.path()).filePath(cHistory::kFileName), lines);

        cHistory history(data.path(), settings.path());
        int recorded = 0;
        while (!QFile::exists(history.olderFilePath()) && recorded < 50) {
            history.record(f.hand(0));
            ++recorded;
            QTest::qWait(10);
        }
        QVERIFY(QFile::exists(history.olderFilePath()));
        QVERIFY2(recorded > 3, "rotated before the cap");
        QCOMPARE(readFile(history.olderFilePath()).entries.size() +
                     readFile(history.filePath()).entries.size(),
                 std::size_t(inFile + recorded));
        QVERIFY(history.errorString().isEmpty());
    }

    // A long file still being counted when another copy of the game moves
    // it away: its count is of the older file now, and must not make the new
    // one look full, or the next hand would move the new file over it.
    void aCountOfAFileMovedAwayIsDropped() {
        QTemporaryDir data, settings;
        const int inFile = 40000; // about 1.6 MB
        writeMaxHands(settings.path(), QString::number(inFile));
        const std::vector<cHandRecord> hands = numberedHands(3);
        QByteArray lines = cHistoryFormat::headerLine();
        for (int i = 0; i < inFile; ++i)
            lines += cHistoryFormat::handLine(hands[0]);
        cHistory history(data.path(), settings.path());
        writeFile(history.filePath(), lines);
        history.recordReset(500); // no hand: the count is not taken in
        QVERIFY(history.isCounting());
        QVERIFY(QFile::rename(history.filePath(), history.olderFilePath()));
        history.recordReset(600);
        QVERIFY(!history.isCounting());
        history.record(hands[1]);
        history.record(hands[2]);
        QCOMPARE(handNumbers(history.filePath()), (std::vector<qint64>{1, 2}));
        QCOMPARE(readFile(history.olderFilePath()).entries.size(), std::size_t(inFile + 1));
    }

    // Another copy of the game rotated the file behind this one's back:
    // this one takes up the new history.csv with its next line, rather than
    // writing on into what is now the older file, and counts the hands the
    // other copy wrote there towards the cap.
    void aFileRotatedBehindItsBackIsTakenUpAgain() {
        QTemporaryDir data, settings;
        writeMaxHands(settings.path(), QStringLiteral("2"));
        cHistoryFixture f;
        f.playStandard();
        cHistory history(data.path(), settings.path());
        QSignalSpy rotated(&history, &cHistory::rotated);
        history.record(f.hand(0));
        QVERIFY(QFile::rename(history.filePath(), history.olderFilePath()));
        writeFile(history.filePath(),
                  cHistoryFormat::headerLine() + cHistoryFormat::handLine(f.hand(1)));
        history.record(f.hand(2));
        QCOMPARE(rotated.size(), 1);
        QCOMPARE(balances(readFile(history.olderFilePath()).entries),
                 (std::vector<qint32>{f.hand(0).balanceAfter}));
        QCOMPARE(balances(readFile(history.filePath()).entries),
                 (std::vector<qint32>{f.hand(1).balanceAfter, f.hand(2).balanceAfter}));
        history.record(f.hand(4));
        QCOMPARE(rotated.size(), 2);
        QCOMPARE(balances(readFile(history.olderFilePath()).entries),
                 (std::vector<qint32>{f.hand(1).balanceAfter, f.hand(2).balanceAfter}));
        QCOMPARE(balances(readFile(history.filePath()).entries),
                 (std::vector<qint32>{f.hand(4).balanceAfter}));
        QVERIFY(history.errorString().isEmpty());
    }

    // Two copies of the game recording into the same folder keep the cap as
    // one copy would: history.1.csv holds the cap's worth of hands just
    // before those in history.csv, every hand is there once and in the order
    // recorded, whichever copy recorded it and whichever file it had open.
    void twoWritersKeepTheCapAsOne_data() {
        QTest::addColumn<QString>("turns"); // who records each hand: A or B
        QTest::newRow("alternating") << QStringLiteral("ABABABABABABABABABABABAB");
        // B rotates twice while A holds the first file open.
        QTest::newRow("one bursts over a rotation") << QStringLiteral("AABBBBBBBBBBBBAAAAAAB");
        // B fills the file A opened; A's next hand is past the cap.
        QTest::newRow("the other fills the file") << QStringLiteral("AAAABABBBBAAAABBBBAB");
        // Each copy's own count says full at the same hand.
        QTest::newRow("both full at once") << QStringLiteral("ABABABABABAABBAABBAB");
    }
    void twoWritersKeepTheCapAsOne() {
        QFETCH(QString, turns);
        constexpr qint64 kCap = 5;
        QTemporaryDir data, settings;
        writeMaxHands(settings.path(), QString::number(kCap));
        const std::vector<cHandRecord> hands = numberedHands(int(turns.size()));
        cHistory a(data.path(), settings.path());
        cHistory b(data.path(), settings.path());
        for (qsizetype i = 0; i < turns.size(); ++i)
            (turns[i] == QLatin1Char('A') ? a : b).record(hands[std::size_t(i)]);

        const auto total = qint64(turns.size());
        const qint64 inNewer = (total - 1) % kCap + 1;
        const qint64 inOlder = std::min(kCap, total - inNewer);
        std::vector<qint64> newer(static_cast<std::size_t>(inNewer));
        std::vector<qint64> older(static_cast<std::size_t>(inOlder));
        std::iota(newer.begin(), newer.end(), total - inNewer);
        std::iota(older.begin(), older.end(), total - inNewer - inOlder);
        QCOMPARE(handNumbers(a.olderFilePath()), older);
        QCOMPARE(handNumbers(a.filePath()), newer);
        QCOMPARE(a.errorString(), QString());
        QCOMPARE(b.errorString(), QString());
    }

    // The same two copies on threads of their own, each recording as fast
    // as it can through many rotations. Which of two hands recorded at once
    // went first is not known, but one whose recording began after another's
    // had ended is newer. However the hands interleave, the older file is
    // exactly full, each copy's hands in the files are its newest, in order,
    // none twice, and none newer than the oldest kept is missing.
    void twoWritersAtOnceLoseNoHand() {
        constexpr int kCap = 5;
        constexpr int kEach = 2000;
        QTemporaryDir data, folder;
        cHistorySettings settings(folder.path());
        QVERIFY(settings.setMaxHands(kCap));
        const std::vector<cHandRecord> hands = numberedHands(2 * kEach); // even: A's, odd: B's
        // Ticks of one clock both threads read, before and after each hand.
        std::atomic<qint64> clock{0};
        std::vector<qint64> began(hands.size()), ended(hands.size());
        std::array<QString, 2> errors;
        std::latch start(2);
        auto writer = [&](int who) {
            cHistory history(data.path(), settings);
            start.arrive_and_wait();
            for (auto i = std::size_t(who); i < hands.size(); i += 2) {
                began[i] = clock.fetch_add(1);
                history.record(hands[i]);
                ended[i] = clock.fetch_add(1);
            }
            errors[std::size_t(who)] = history.errorString();
        };
        {
            std::thread a(writer, 0);
            std::thread b(writer, 1);
            a.join();
            b.join();
        }
        QCOMPARE(errors[0], QString());
        QCOMPARE(errors[1], QString());
        std::vector<qint64> kept =
            handNumbers(QDir(data.path()).filePath(cHistory::kOlderFileName));
        QCOMPARE(kept.size(), std::size_t(kCap));
        const std::vector<qint64> newer =
            handNumbers(QDir(data.path()).filePath(cHistory::kFileName));
        QVERIFY(!newer.empty() && newer.size() <= std::size_t(kCap));
        kept.insert(kept.end(), newer.begin(), newer.end());
        for (const qint64 who : {0, 1}) {
            std::vector<qint64> own;
            std::copy_if(kept.begin(), kept.end(), std::back_inserter(own),
                         [who](qint64 n) { return n % 2 == who; });
            std::vector<qint64> newest(own.size());
            for (std::size_t i = 0; i < own.size(); ++i)
                newest[i] = 2 * kEach - 2 + who - 2 * qint64(own.size() - 1 - i);
            QCOMPARE(own, newest);
        }
        const qint64 oldestKeptEnded = ended[std::size_t(kept.front())];
        for (std::size_t i = 0; i < hands.size(); ++i)
            if (began[i] > oldestKeptEnded)
                QVERIFY2(std::find(kept.begin(), kept.end(), qint64(i)) != kept.end(),
                         qPrintable(QStringLiteral("hand %1 is missing").arg(i)));
    }

    // A lock that cannot be had (what sits at history.lock is not a file the
    // game makes) leaves the history written as it would be without one, and
    // whatever the path points to untouched.
    void aLockThatCannotBeHadStillRecords_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("a folder") << QStringLiteral("folder");
        QTest::newRow("a link to a file") << QStringLiteral("link");
        QTest::newRow("a link to nothing") << QStringLiteral("dangling");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
    }
    void aLockThatCannotBeHadStillRecords() {
        QFETCH(QString, what);
        QTemporaryDir data, settings;
        writeMaxHands(settings.path(), QStringLiteral("2"));
        const QString lock = QDir(data.path()).filePath(QStringLiteral("history.lock"));
        const QString target = data.filePath(QStringLiteral("profile"));
        if (what == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(lock));
        if (what == QLatin1String("link"))
            writeFile(target, "export PATH\n");
        if (what == QLatin1String("link") || what == QLatin1String("dangling"))
            QVERIFY(QFile::link(target, lock));
        if (what == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        const std::vector<cHandRecord> hands = numberedHands(5);
        cHistory history(data.path(), settings.path());
        QSignalSpy failed(&history, &cHistory::failed);
        for (const cHandRecord& hand : hands)
            history.record(hand);
        QCOMPARE(handNumbers(history.olderFilePath()), (std::vector<qint64>{2, 3}));
        QCOMPARE(handNumbers(history.filePath()), (std::vector<qint64>{4}));
        QCOMPARE(failed.size(), 0);
        if (what == QLatin1String("link"))
            QCOMPARE(readAll(target), QByteArray("export PATH\n"));
        if (what == QLatin1String("dangling"))
            QVERIFY(!QFileInfo::exists(target));
    }

    // A link in place of history.csv is not followed, wherever it points.
    void aLinkInPlaceOfTheFileIsRefused() {
        QTemporaryDir data, settings;
        const QString other = data.filePath(QStringLiteral("profile"));
        writeFile(other, "export PATH\n");
        cHistory history(data.path(), settings.path());
        QVERIFY(QFile::link(other, history.filePath()));
        QSignalSpy failed(&history, &cHistory::failed);
        cHistoryFixture f;
        f.playStandard();
        history.record(f.hand(0));
        QCOMPARE(readAll(other), QByteArray("export PATH\n"));
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed[0][0].toString().contains(
                     history.filePath() +
                     QStringLiteral(" is not a file the hand history can be written to")),
                 qPrintable(failed[0][0].toString()));
        QCOMPARE(history.session().size(), std::size_t(1));
    }

    // One field of a good line changed at a time: the reader skips what this
    // game could not have written, and counts a newer version apart.
    void damagedAndNewerLinesAreSkippedAndCounted_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<cHistoryFormat::Line>("result");
        using L = cHistoryFormat::Line;
        // The good line: 1,H,<time>,10,1,Ac Ad 7s 2h Kh,T,R,563/392,R,R,0,Tens or Better,40,1019
        QTest::newRow("unchanged") << -1 << QByteArray() << L::Entry;
        QTest::newRow("newer version") << 0 << QByteArray("3") << L::NewerVersion;
        QTest::newRow("format 2 without its rules") << 0 << QByteArray("2") << L::Corrupt;
        QTest::newRow("version zero") << 0 << QByteArray("0") << L::Corrupt;
        QTest::newRow("version not a number") << 0 << QByteArray("x") << L::Corrupt;
        QTest::newRow("unknown kind") << 1 << QByteArray("X") << L::Corrupt;
        QTest::newRow("kind of a reset") << 1 << QByteArray("B") << L::Corrupt;
        QTest::newRow("time in another form")
            << 2 << QByteArray("2026-12-13 09:30:00.000Z") << L::Corrupt;
        QTest::newRow("no such day") << 2 << QByteArray("2026-02-30T09:30:00.000Z") << L::Corrupt;
        QTest::newRow("a quote for the year's first digit")
            << 2 << QByteArray("\"026-12-13T09:30:00.000Z") << L::Corrupt;
        QTest::newRow("a NUL for the year's first digit")
            << 2 << QByteArray(1, '\0') + "026-12-13T09:30:00.000Z" << L::Corrupt;
        QTest::newRow("stake off the steps") << 3 << QByteArray("12") << L::Corrupt;
        QTest::newRow("stake with a sign") << 3 << QByteArray("+10") << L::Corrupt;
        QTest::newRow("stake over the limit") << 3 << QByteArray("105") << L::Corrupt;
        QTest::newRow("bonus not 0 or 1") << 4 << QByteArray("2") << L::Corrupt;
        QTest::newRow("card out of the deck") << 9 << QByteArray("52") << L::Corrupt;
        QTest::newRow("a card twice") << 6 << QByteArray("39") << L::Corrupt;
        QTest::newRow("choice not R or T") << 10 << QByteArray("E") << L::Corrupt;
        QTest::newRow("coach's choice unknown") << 11 << QByteArray("X") << L::Corrupt;
        QTest::newRow("a mistake without a cost") << 12 << QByteArray("0") << L::Corrupt;
        QTest::newRow("a cost not reduced") << 12 << QByteArray("1126/784") << L::Corrupt;
        QTest::newRow("a cost of no completion count") << 12 << QByteArray("563/391") << L::Corrupt;
        QTest::newRow("a cost on the coach's choice") << 15 << QByteArray("1/8") << L::Corrupt;
        QTest::newRow("a negative cost") << 12 << QByteArray("-563/392") << L::Corrupt;
        QTest::newRow("a cost the cards do not make") << 12 << QByteArray("1/8") << L::Corrupt;
        QTest::newRow("a mistake of 1000 stakes") << 12 << QByteArray("1000") << L::Corrupt;
        QTest::newRow("the coach's second choice is not either")
            << 14 << QByteArray("E") << L::Corrupt;
        QTest::newRow("a name the cards do not make") << 16 << QByteArray("Two Pair") << L::Corrupt;
        QTest::newRow("a name of no hand") << 16 << QByteArray("Pair") << L::Corrupt;
        QTest::newRow("paid more than the pay table") << 17 << QByteArray("41") << L::Corrupt;
        QTest::newRow("balance past 32 bits") << 18 << QByteArray("2147483648") << L::Corrupt;
        QTest::newRow("a field too many") << 19 << QByteArray("x") << L::Corrupt;
        QTest::newRow("a field too few") << 18 << QByteArray() << L::Corrupt;
    }
    void damagedAndNewerLinesAreSkippedAndCounted() {
        QFETCH(int, field);
        QFETCH(QByteArray, value);
        QFETCH(cHistoryFormat::Line, result);
        cHistoryFixture f;
        f.play({"Ac", "Ad", "7s", "2h", "Kh"}, QStringLiteral("TR"), 10, true);
        QList<QByteArray> fields = cHistoryFormat::handLine(f.hand(0)).chopped(1).split(',');
        QCOMPARE(fields.size(), cHistoryFormat::kHandFields);
        QCOMPARE(fields[12], QByteArray("563/392"));
        if (field == fields.size())
            fields << value;
        else if (field >= 0 && value.isEmpty())
            fields.removeAt(field);
        else if (field >= 0)
            fields[field] = value;
        const QByteArray line = fields.join(',');
        cHistoryEntry entry;
        QCOMPARE(cHistoryFormat::parseLine(line, entry), result);

        // Among good lines, the reader counts it and reads the rest.
        const QByteArray good = cHistoryFormat::handLine(f.hand(0));
        cHistoryLog log;
        cHistoryReader::parse(good + line + '\n' + good, log);
        QCOMPARE(log.entries.size(), std::size_t(result == cHistoryFormat::Line::Entry ? 3 : 2));
        QCOMPARE(log.corruptLines, result == cHistoryFormat::Line::Corrupt ? 1 : 0);
        QCOMPARE(log.newerLines, result == cHistoryFormat::Line::NewerVersion ? 1 : 0);
        QCOMPARE(log.problemText().isEmpty(), result == cHistoryFormat::Line::Entry);
    }

    // A hand's name must be its cards' even when the payment fits the name:
    // "Nothing" paying 0 is a whole line for other cards, never for these.
    void aNameThatIsNotTheCardsIsDamaged() {
        cHistoryFixture f;
        f.play({"Ac", "Ad", "7s", "2h", "Kh"}, QStringLiteral("TR"), 10, false);
        QList<QByteArray> fields = cHistoryFormat::handLine(f.hand(0)).chopped(1).split(',');
        QCOMPARE(fields[16], QByteArray("Tens or Better"));
        fields[16] = "Nothing";
        fields[17] = "0";
        cHistoryEntry entry;
        QCOMPARE(cHistoryFormat::parseLine(fields.join(','), entry), cHistoryFormat::Line::Corrupt);
    }

    void linesOfOtherShapesAreSkipped_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("corrupt");
        QTest::addColumn<int>("newer");
        QTest::newRow("comments and blank lines") << QByteArray("# a\n\n#b\n") << 0 << 0 << 0;
        QTest::newRow("a reset with CR LF")
            << QByteArray("1,B,2026-12-13T09:30:00.000Z,500\r\n") << 1 << 0 << 0;
        QTest::newRow("a reset of the wrong size")
            << QByteArray("1,B,2026-12-13T09:30:00.000Z,500,1\n") << 0 << 1 << 0;
        QTest::newRow("a newer line of any shape")
            << QByteArray("7,Z,whatever,,,,,,,,,,,,,,,,,,,,\n") << 0 << 0 << 1;
        QTest::newRow("binary") << QByteArray("\x00\x01\xff,\x80\n", 6) << 0 << 1 << 0;
        QTest::newRow("one huge version") << QByteArray("99999999999999999999,B\n") << 0 << 1 << 0;
    }
    void linesOfOtherShapesAreSkipped() {
        QFETCH(QByteArray, data);
        QFETCH(int, entries);
        QFETCH(int, corrupt);
        QFETCH(int, newer);
        cHistoryLog log;
        cHistoryReader::parse(data, log);
        QCOMPARE(int(log.entries.size()), entries);
        QCOMPARE(log.corruptLines, corrupt);
        QCOMPARE(log.newerLines, newer);
    }

    // A file saved by an editor on any system reads whole, and the next
    // session appends to it without taking its last line for one cut short.
    void lineEndsOfAnySystemAndAByteOrderMarkRead_data() {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<bool>("byteOrderMark");
        QTest::newRow("LF") << QByteArray("\n") << false;
        QTest::newRow("CR LF") << QByteArray("\r\n") << false;
        QTest::newRow("CR") << QByteArray("\r") << false;
        QTest::newRow("a byte order mark, LF") << QByteArray("\n") << true;
        QTest::newRow("a byte order mark, CR") << QByteArray("\r") << true;
    }
    void lineEndsOfAnySystemAndAByteOrderMarkRead() {
        QFETCH(QByteArray, lineEnd);
        QFETCH(bool, byteOrderMark);
        cHistoryFixture f;
        f.playStandard();
        QByteArray data = byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        for (std::size_t i = 0; i < 4; ++i)
            data += cHistoryFormat::entryLine(f.entries()[i]).chopped(1) + lineEnd;
        cHistoryLog log;
        cHistoryReader::parse(data, log);
        QCOMPARE(log.entries.size(), std::size_t(4));
        QCOMPARE(log.skippedLines(), 0);

        QTemporaryDir dir;
        cHistory history(dir.path(), dir.path());
        writeFile(history.filePath(), data);
        history.record(f.hand(4));
        const cHistoryLog after = history.readAll();
        QCOMPARE(after.skippedLines(), 0);
        QCOMPARE(after.entries.size(), std::size_t(5));
    }

    // Only regular files of a sane size are read; a FIFO would block.
    void onlyRegularFilesOfASaneSizeAreRead() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("fifo.csv"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QByteArray bytes;
        QString error;
        QCOMPARE(readHistoryFile(fifo, 1000, bytes, error), FileRead::Refused);
        QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
        QCOMPARE(readHistoryFile(dir.path(), 1000, bytes, error), FileRead::Refused);

        const QString big = dir.filePath(QStringLiteral("big.csv"));
        writeFile(big, "1,B,2026-12-13T09:30:00.000Z,500\n");
        QCOMPARE(readHistoryFile(big, 1000, bytes, error), FileRead::Read);
        QCOMPARE(bytes.size(), 33);
        QCOMPARE(readHistoryFile(big, 32, bytes, error), FileRead::Refused);
        QVERIFY(bytes.isEmpty());
        QCOMPARE(readHistoryFile(dir.filePath(QStringLiteral("none.csv")), 1000, bytes, error),
                 FileRead::Missing);

        cHistoryLog log;
        cHistoryReader::readFile(fifo, log);
        QCOMPARE(log.fileProblems.size(), 1);
        QVERIFY(log.entries.empty());
        cHistoryReader::readFile(dir.filePath(QStringLiteral("none.csv")), log);
        QCOMPARE(log.fileProblems.size(), 1);
    }

    // A folder that cannot be made, or a history file that is a folder: play
    // goes on, the session keeps every event, and the player hears of it once.
    void aFailureIsReportedOnceAndPlayGoesOn_data() {
        QTest::addColumn<QString>("blocker"); // a file made where the writer needs a folder
        QTest::addColumn<bool>("historyIsFolder");
        QTest::newRow("data folder is a file") << QStringLiteral("data") << false;
        QTest::newRow("history file is a folder") << QString() << true;
    }
    void aFailureIsReportedOnceAndPlayGoesOn() {
        QFETCH(QString, blocker);
        QFETCH(bool, historyIsFolder);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        if (!blocker.isEmpty())
            writeFile(folder, "not a folder");
        if (historyIsFolder)
            QVERIFY(QDir().mkpath(QDir(folder).filePath(QStringLiteral("history.csv"))));
        cHistoryFixture f;
        f.playStandard();
        cHistory history(folder, dir.path());
        QSignalSpy failed(&history, &cHistory::failed);
        QSignalSpy recorded(&history, &cHistory::recorded);
        for (std::size_t i = 0; i < 3; ++i)
            history.record(f.hand(i));
        history.recordReset(50);
        QCOMPARE(failed.size(), 1);
        QVERIFY(!failed[0][0].toString().isEmpty());
        QCOMPARE(history.errorString(), failed[0][0].toString());
        QCOMPARE(recorded.size(), 4);
        QCOMPARE(history.session().size(), std::size_t(4));
    }

    // A write that stops half-way (here: a file size limit; in play: a full
    // disk) is reported once, and once there is room again the next line
    // starts on a line of its own.
    void aHalfWrittenLineDoesNotSpoilTheNext() {
        QTemporaryDir data, settings;
        cHistoryFixture f;
        f.playStandard();
        cHistory history(data.path(), settings.path());
        QSignalSpy failed(&history, &cHistory::failed);
        history.record(f.hand(0));
        const qint64 size = QFileInfo(history.filePath()).size();
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = rlim_t(size + 20);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        history.record(f.hand(1));
        history.record(f.hand(2));
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &old), 0);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(QFileInfo(history.filePath()).size(), size + 20);
        history.record(f.hand(4));
        const cHistoryLog log = history.readAll();
        QCOMPARE(balances(log.entries),
                 (std::vector<qint32>{f.hand(0).balanceAfter, f.hand(4).balanceAfter}));
        QCOMPARE(log.cutShort, 1);
        QCOMPARE(log.corruptLines, 0);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(history.session().size(), std::size_t(4));
    }

    void theCapIsReadFromItsOwnGroup_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("maxHands");
        QTest::newRow("a number") << QStringLiteral("2500") << qint64(2500);
        QTest::newRow("the largest") << QStringLiteral("1000000") << qint64(1000000);
        QTest::newRow("too large") << QStringLiteral("1000001") << qint64(100000);
        QTest::newRow("zero") << QStringLiteral("0") << qint64(100000);
        QTest::newRow("negative") << QStringLiteral("-5") << qint64(100000);
        QTest::newRow("not a number") << QStringLiteral("lots") << qint64(100000);
        QTest::newRow("missing") << QString() << qint64(100000);
    }
    void theCapIsReadFromItsOwnGroup() {
        QFETCH(QString, value);
        QFETCH(qint64, maxHands);
        QTemporaryDir dir;
        if (!value.isNull())
            writeMaxHands(dir.path(), value);
        QCOMPARE(cHistorySettings(dir.path()).maxHands(), maxHands);
    }

    void savingTheCapKeepsOtherGroups() {
        QTemporaryDir dir;
        writeMaxHands(dir.path(), QStringLiteral("7"));
        cHistorySettings settings(dir.path());
        QCOMPARE(settings.maxHands(), 7);
        QVERIFY(!settings.setMaxHands(0));
        QVERIFY(settings.setMaxHands(250));
        QVERIFY2(settings.save(), qPrintable(settings.errorString()));
        QSettings ini(settings.filePath(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("coach/mode")).toString(), QStringLiteral("always"));
        QCOMPARE(cHistorySettings(dir.path()).maxHands(), 250);
    }

    // A quote left open in another group would swallow the cap: the save
    // says so instead of seeming to succeed, and the file stays as it was.
    void aCapTheGameCouldNotReadBackIsNotSaved() {
        QTemporaryDir dir;
        cHistorySettings settings(dir.path());
        const QByteArray old("[coach]\nnote=\"my lucky night\n");
        writeFile(settings.filePath(), old);
        QVERIFY(settings.setMaxHands(250));
        QVERIFY(!settings.save());
        QVERIFY2(settings.errorString().contains(QStringLiteral(" line 2,")),
                 qPrintable(settings.errorString()));
        QCOMPARE(readAll(settings.filePath()), old);
        QCOMPARE(cHistorySettings(dir.path()).maxHands(), cHistorySettings::kDefaultMaxHands);
    }
};

QTEST_GUILESS_MAIN(tst_History)
#include "tst_history.moc"
