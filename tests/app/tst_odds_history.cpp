// lir-odds --history, run as a terminal runs it, on the fixed history the
// statistics tests count by hand (HistoryFixture.h): the same figures the
// Statistics window shows for all time, in the same words.
#include "HistoryFixture.h"
#include "history/cHistoryFormat.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct cRun {
    int status = -1;
    QString out;
    QString err;
};

cRun runOdds(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(LIR_ODDS), arguments);
    cRun result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

class tst_OddsHistory : public QObject {
    Q_OBJECT

private slots:
    // Five hands and a reset, with a damaged line and a line from a newer
    // version among them: both are skipped, counted and said.
    void printsTheFiguresOfAHistory() {
        QTemporaryDir dir;
        cHistoryFixture f;
        f.playStandard();
        QByteArray data = cHistoryFormat::headerLine();
        for (std::size_t i = 0; i < f.entries().size(); ++i) {
            data += cHistoryFormat::entryLine(f.entries()[i]);
            if (i == 1)
                data += "1,H,2026-12-13T09:31:30.000Z,10,1,not cards\n9,Z,a newer event\n";
        }
        const QString path = dir.filePath(QStringLiteral("history.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(data), data.size());
        file.close();
        // An older file beside it is not read: the file named is read alone.
        QFile older(dir.filePath(QStringLiteral("history.1.csv")));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write(cHistoryFormat::headerLine() + cHistoryFormat::entryLine(f.entries()[0]));
        older.close();

        const cRun result = runOdds({QStringLiteral("--history"), path});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.err, QString());
        const QStringList expected{
            QStringLiteral("History: ") + path,
            // Counted by hand in tst_history_stats: net +34,993, mistakes
            // 17245/1176 of a credit, luck 45493789633/1299480.
            QStringLiteral("Hands played:          5"),
            QStringLiteral("Balance resets:        1"),
            QStringLiteral("Net result:            +34,993.00 credits"),
            QStringLiteral("Biggest win:           34,999.00 credits"),
            QStringLiteral("Won / pushed / lost:   2 / 0 / 3"),
            QStringLiteral("As the coach advised:  8 of 10 decisions (80.0 %)"),
            QStringLiteral("Cost of mistakes:      14.66 credits"),
            QStringLiteral("Luck:                  +35,009.23 credits"),
            // As the statistics tests have the band for this history.
            QStringLiteral("Luck's σ:              5,032.19 credits"),
            QString(),
            QStringLiteral("Final hands against fair cards:"),
            QStringLiteral("Hand                  Seen     Expected  Chance"),
            // A royal flush in five hands: 1 in 129,948, unusual.
            QStringLiteral("Royal Flush              1         0.00  1 in 129,948 *"),
            QStringLiteral("Straight Flush           0         0.00  100 %"),
            QStringLiteral("Four of a Kind           0         0.00  100 %"),
            QStringLiteral("Full House               0         0.01  100 %"),
            QStringLiteral("Flush                    0         0.01  100 %"),
            QStringLiteral("Straight                 0         0.02  100 %"),
            QStringLiteral("Three of a Kind          0         0.11  100 %"),
            QStringLiteral("Two Pair                 0         0.24  100 %"),
            QStringLiteral("Tens or Better           1         0.81  100 %"),
            QStringLiteral("Nothing                  3         3.81  60 %"),
            QStringLiteral("Chance: how often fair cards give a count at least this far from the "
                           "expected one, either way."),
            QStringLiteral("* below 1 in 1,000: unusual for fair cards."),
            QString(),
            QStringLiteral("1 damaged line of the history was skipped. 1 line written by a newer "
                           "version of the game was skipped."),
        };
        const QStringList lines = result.out.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), expected.size() + 1); // the last line ends too
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(lines[i], expected[i]);
        QCOMPARE(lines.last(), QString());
    }

    // Nothing to read is an error with status 1 and a sentence on stderr; a
    // missing file name is a usage error, status 2.
    void refusesWhatItCannotRead_data() {
        QTest::addColumn<QString>("argument"); // "" for none, DIR the folder, EMPTY ""
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file")
            << QStringLiteral("nowhere.csv") << 1 << QStringLiteral("there is no history file");
        QTest::newRow("a folder") << QStringLiteral("DIR") << 1
                                  << QStringLiteral("so it was not read");
        QTest::newRow("no file named")
            << QString() << 2 << QStringLiteral("--history needs the name");
    }
    void refusesWhatItCannotRead() {
        QFETCH(QString, argument);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QStringList arguments{QStringLiteral("--history")};
        if (argument == QLatin1String("DIR"))
            arguments << dir.path();
        else if (argument == QLatin1String("EMPTY"))
            arguments << QString();
        else if (!argument.isEmpty())
            arguments << dir.filePath(argument);
        const cRun result = runOdds(arguments);
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, QString());
        QVERIFY2(result.err.startsWith(QStringLiteral("lir-odds")), qPrintable(result.err));
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        if (argument == QLatin1String("DIR"))
            QVERIFY2(result.err.contains(dir.path()), qPrintable(result.err));
    }
};

QTEST_GUILESS_MAIN(tst_OddsHistory)
#include "tst_odds_history.moc"
