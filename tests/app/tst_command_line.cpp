// Starts the built programs the way a terminal does and checks what their
// command lines answer. The game's --help, --version and refusals must come
// before Qt opens anything: each case runs with no display at all, where a
// program that tried to open its window would stop with the "no display"
// message instead, and again on the offscreen platform, where such a window
// would keep the program running until the guard below kills it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

enum class Program { Game, Odds };

struct cRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The environment with no display of any kind, plus `extra` ("NAME=value").
QProcessEnvironment withoutDisplay(const QStringList& extra = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const QString& setting : extra)
        environment.insert(setting.section(QLatin1Char('='), 0, 0),
                           setting.section(QLatin1Char('='), 1));
    return environment;
}

// stdoutFile: where the program's stdout goes instead of back to the test.
cRun run(Program program, const QStringList& arguments, const QString& platform,
         const QStringList& extra = {}, const QString& stdoutFile = QString()) {
    QProcessEnvironment environment = withoutDisplay(extra);
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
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

    // A help or a version that could not be written (here to a full disk) is
    // a failure a script must see: status 1 and one line on stderr saying
    // why, never the 0 of a text that was printed.
    void aFailedWriteIsReported_data() {
        QTest::addColumn<Program>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");

        const auto game = Program::Game;
        const auto odds = Program::Odds;
        const QString full = QStringLiteral(": No space left on device\n");
        QTest::newRow("--help") << game << QStringList{"--help"}
                                << QStringLiteral("vorlax-let-it-ride: cannot write the help") +
                                       full;
        QTest::newRow("-v") << game << QStringList{"-v"}
                            << QStringLiteral("vorlax-let-it-ride: cannot write the version") +
                                   full;
        QTest::newRow("Qt options before --version")
            << game << QStringList{"-style", "fusion", "--version"}
            << QStringLiteral("vorlax-let-it-ride: cannot write the version") + full;
        QTest::newRow("lir-odds --help")
            << odds << QStringList{"--help"}
            << QStringLiteral("lir-odds: cannot write the help") + full;
        QTest::newRow("lir-odds --version")
            << odds << QStringList{"--version"}
            << QStringLiteral("lir-odds: cannot write the version") + full;
    }
    void aFailedWriteIsReported() {
        QFETCH(Program, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);

        for (const QString& platform : {QString(), QStringLiteral("offscreen")}) {
            const QByteArray where = platform.isEmpty() ? "with no display" : "offscreen";
            const cRun result = run(program, arguments, platform, {}, QStringLiteral("/dev/full"));
            QVERIFY2(result.status == 1, where + ": status " + QByteArray::number(result.status) +
                                             ", stderr: " + result.err);
            QCOMPARE(QString::fromLocal8Bit(result.err), error);
        }
    }

    // Without arguments the game means to open its table, and with nowhere to
    // show it says so instead of failing inside Qt: no display named at all,
    // a display or compositor named that is not there, a platform asked for
    // that cannot open one.
    void noDisplayIsNamed_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("nothing named") << QStringList() << QStringList();
        QTest::newRow("an X display nobody serves")
            << QStringList() << QStringList{"DISPLAY=:4711"};
        QTest::newRow("a compositor that is not there")
            << QStringList() << QStringList{"WAYLAND_DISPLAY=lir-no-compositor"};
        QTest::newRow("QT_QPA_PLATFORM=xcb") << QStringList() << QStringList{"QT_QPA_PLATFORM=xcb"};
        QTest::newRow("-platform xcb") << QStringList{"-platform", "xcb"} << QStringList();
        QTest::newRow("--platform=xcb") << QStringList{"--platform=xcb"} << QStringList();
        QTest::newRow("a platform Qt does not have")
            << QStringList{"--platform=lir-none"} << QStringList{"DISPLAY=:4711"};
    }
    void noDisplayIsNamed() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        const cRun result = run(Program::Game, arguments, QString(), environment);
        QVERIFY2(result.status == 1, "status " + QByteArray::number(result.status) +
                                         " (-1: a crash or a hang), stderr: " + result.err);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.err.endsWith("There is no display to open the table on: start it from a "
                                     "desktop session, or under a virtual display with "
                                     "xvfb-run.\n"),
                 result.err);
    }

    // One table per player: a second start with the same folders leaves the
    // table to the first and ends at once with status 0; a copy killed with
    // -9 never blocks the next start.
    void aSecondStartLeavesTheTableToTheFirst() {
        QTemporaryDir home;
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        const QProcessEnvironment environment =
            withoutDisplay({QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                            QStringLiteral("XDG_CONFIG_HOME=") + home.filePath("config"),
                            QStringLiteral("XDG_DATA_HOME=") + home.filePath("data"),
                            QStringLiteral("XDG_RUNTIME_DIR=") + home.filePath("runtime"),
                            QStringLiteral("PULSE_SERVER=unix:/nonexistent/lir-no-server")});
        const QString settings = home.filePath("config/Secondary Runtime Certificate.ini");
        auto start = [&](QProcess& game) {
            game.setProcessEnvironment(environment);
            game.setWorkingDirectory(QFileInfo(QStringLiteral(LIR_GAME)).absolutePath());
            game.start(QStringLiteral(LIR_GAME), QStringList());
        };
        // A table is open once it has stored its start-up sound's number.
        auto opens = [&](QProcess& game) {
            QFile file(settings);
            const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : "";
            file.close();
            start(game);
            for (int i = 0; i < 600 && game.state() != QProcess::NotRunning; ++i) {
                if (file.open(QIODevice::ReadOnly) && file.readAll() != before)
                    return true;
                file.close();
                game.waitForFinished(100);
            }
            return false;
        };
        auto leaves = [&] {
            QProcess second;
            start(second);
            const bool ended = second.waitForFinished(60000);
            const QByteArray said = second.readAllStandardError();
            if (!ended)
                second.kill();
            return ended && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0 &&
                   said.contains("The table is open already");
        };

        QProcess first;
        QVERIFY(opens(first));
        QVERIFY(leaves());
        QCOMPARE(first.state(), QProcess::Running);
        ::kill(pid_t(first.processId()), SIGKILL);
        first.waitForFinished();

        QProcess again;
        QVERIFY2(opens(again), "a killed copy's lock kept the table from opening");
        QVERIFY(leaves());
        again.kill();
        again.waitForFinished();
    }

    // Qt's options reach Qt in whichever form they were given: with
    // "--platform=offscreen" and no display the table opens offscreen (it
    // stores its start-up sound's number, in a folder of the test's own)
    // instead of being refused.
    void qtOptionsReachQt_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--platform=offscreen") << QStringList{"--platform=offscreen"};
        QTest::newRow("-platform=offscreen") << QStringList{"-platform=offscreen"};
        QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"};
    }
    void qtOptionsReachQt() {
        QFETCH(QStringList, arguments);
        QTemporaryDir home;
        QProcess process;
        process.setProcessEnvironment(
            withoutDisplay({QStringLiteral("XDG_CONFIG_HOME=") + home.filePath("config"),
                            QStringLiteral("XDG_DATA_HOME=") + home.filePath("data"),
                            QStringLiteral("PULSE_SERVER=unix:/nonexistent/lir-no-server")}));
        process.setWorkingDirectory(QFileInfo(QStringLiteral(LIR_GAME)).absolutePath());
        process.start(QStringLiteral(LIR_GAME), arguments);
        const QString settings = home.filePath("config/Secondary Runtime Certificate.ini");
        for (int i = 0;
             i < 600 && !QFile::exists(settings) && process.state() != QProcess::NotRunning; ++i)
            process.waitForFinished(100);
        const bool opened = QFile::exists(settings) && process.state() != QProcess::NotRunning;
        process.kill();
        process.waitForFinished();
        QVERIFY2(opened, process.readAllStandardError());
    }
};

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_command_line.moc"
