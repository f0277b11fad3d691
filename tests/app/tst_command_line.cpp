// Starts the built programs the way a terminal does and checks what their
// command lines answer. The game's --help, --version and refusals must come
// before Qt opens anything: each case runs with no display at all, where a
// program that tried to open its window would stop with the "no display"
// message instead, and again on the offscreen platform, where such a window
// would keep the program running until the guard below kills it.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

namespace {

enum class Program { Game, Odds };

struct cRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

cRun run(Program program, const QStringList& arguments, const QString& platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromLocal8Bit(program == Program::Game ? LIR_GAME : LIR_ODDS),
                  arguments);
    cRun result;
    // Only a guard against a window that stays open: the answer takes a moment.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace

Q_DECLARE_METATYPE(Program)

class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutAWindow_data() {
        QTest::addColumn<Program>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        // What stdout must be exactly, or start with when it ends in "...".
        QTest::addColumn<QString>("out");
        // A word stderr must hold; empty: stderr must be empty.
        QTest::addColumn<QString>("errorWord");

        const QString version = QStringLiteral("vorlax-let-it-ride " LIR_VERSION "\n");
        const QString help = QStringLiteral("Usage: vorlax-let-it-ride [options]\n...");
        const auto game = Program::Game;
        QTest::newRow("--help") << game << QStringList{"--help"} << 0 << help << QString();
        QTest::newRow("-h") << game << QStringList{"-h"} << 0 << help << QString();
        QTest::newRow("--version") << game << QStringList{"--version"} << 0 << version << QString();
        QTest::newRow("-v") << game << QStringList{"-v"} << 0 << version << QString();
        // Qt's own options are passed on, so they must not count as mistakes.
        QTest::newRow("Qt options before --version")
            << game << QStringList{"-style", "fusion", "-reverse", "--version"} << 0 << version
            << QString();
        QTest::newRow("unknown long option") << game << QStringList{"--frobnicate"} << 2
                                             << QString() << QStringLiteral("frobnicate");
        QTest::newRow("unknown short option")
            << game << QStringList{"-x"} << 2 << QString() << QStringLiteral("'x'");
        QTest::newRow("bundled letters")
            << game << QStringList{"-hv"} << 2 << QString() << QStringLiteral("'hv'");
        QTest::newRow("an argument")
            << game << QStringList{"table.ini"} << 2 << QString() << QStringLiteral("table.ini");
        QTest::newRow("Qt option missing its value")
            << game << QStringList{"-platform"} << 2 << QString() << QStringLiteral("platform");
        QTest::newRow("a mistake after --help") << game << QStringList{"--help", "--frobnicate"}
                                                << 2 << QString() << QStringLiteral("frobnicate");

        const auto odds = Program::Odds;
        QTest::newRow("lir-odds --help") << odds << QStringList{"--help"} << 0
                                         << QStringLiteral("Usage: lir-odds ...") << QString();
        QTest::newRow("lir-odds --version")
            << odds << QStringList{"--version"} << 0 << QStringLiteral("lir-odds " LIR_VERSION "\n")
            << QString();
        QTest::newRow("lir-odds -v") << odds << QStringList{"-v"} << 0
                                     << QStringLiteral("lir-odds " LIR_VERSION "\n") << QString();
        QTest::newRow("lir-odds unknown option")
            << odds << QStringList{"--frobnicate"} << 2 << QString() << QStringLiteral("Usage:");
    }
    void answersWithoutAWindow() {
        QFETCH(Program, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, errorWord);

        for (const QString& platform : {QString(), QStringLiteral("offscreen")}) {
            const QByteArray where = platform.isEmpty() ? "with no display" : "offscreen";
            const cRun result = run(program, arguments, platform);
            QVERIFY2(result.status == status, where + ": status " +
                                                  QByteArray::number(result.status) +
                                                  ", stderr: " + result.err);
            const QString stdOut = QString::fromLocal8Bit(result.out);
            if (out.endsWith(QStringLiteral("...")))
                QVERIFY2(stdOut.startsWith(out.chopped(3)), where + ": " + result.out);
            else
                QCOMPARE(stdOut, out);
            const QString stdErr = QString::fromLocal8Bit(result.err);
            if (errorWord.isEmpty()) {
                QVERIFY2(stdErr.isEmpty(), where + ": " + result.err);
            } else {
                QVERIFY2(stdErr.contains(errorWord), where + ": " + result.err);
                if (program == Program::Game) {
                    // One line: the mistake and the usage together.
                    QCOMPARE(stdErr.count(QLatin1Char('\n')), 1);
                    QVERIFY2(stdErr.contains(QStringLiteral("Usage: vorlax-let-it-ride")),
                             result.err);
                }
            }
        }
    }

    // Without arguments the game means to open its table, and with nowhere to
    // show it says so instead of failing inside Qt.
    void noDisplayIsNamed() {
        const cRun result = run(Program::Game, {}, QString());
        QCOMPARE(result.status, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.err.startsWith("There is no display to open the table on"), result.err);
    }
};

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_command_line.moc"
