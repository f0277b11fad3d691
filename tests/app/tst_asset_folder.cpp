// Where the game reads its Cards/ and Sounds/ from: the choice among the
// folders it looks in, and the built program finding them beside itself
// when it is started from some other folder.
#include "files/AssetFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The first top-level window the program draws, from Qt's painting log:
// "frmTableWindow" for the table, "QMessageBox" for the message about missing
// pictures, which comes before the table. Empty when none is drawn in time.
QString firstWindowDrawn(const QString& program, const QString& workingFolder,
                         const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("qt.widgets.painting=true"));
    // Nothing of the player's is read or written.
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.start(program, {});
    static const QRegularExpression drawn(QStringLiteral("of top level ([A-Za-z_:]+)\\("));
    QByteArray log;
    QString window;
    QDeadlineTimer guard(60000); // only against a hang: the window comes within a second
    while (window.isEmpty() && process.state() != QProcess::NotRunning && !guard.hasExpired()) {
        process.waitForReadyRead(100);
        log += process.readAllStandardError();
        window = drawn.match(QString::fromLocal8Bit(log)).captured(1);
    }
    process.kill();
    process.waitForFinished();
    return window;
}

} // namespace

class tst_AssetFolder : public QObject {
    Q_OBJECT

private slots:
    void choice_data() {
        QTest::addColumn<QStringList>("withCards"); // of the candidates a, b, c
        QTest::addColumn<QStringList>("withOther"); // "x/Name": something else in x
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("tried");
        QTest::addColumn<bool>("found");
        const QStringList all{"a", "b", "c"};
        QTest::newRow("working folder first")
            << all << QStringList() << "a" << QStringList{"a"} << true;
        QTest::newRow("then beside the program")
            << QStringList{"b", "c"} << QStringList() << "b" << QStringList{"a", "b"} << true;
        QTest::newRow("then the data folder")
            << QStringList{"c"} << QStringList() << "c" << all << true;
        QTest::newRow("Sounds alone is not the assets")
            << QStringList{"c"} << QStringList{"a/Sounds", "b/Sounds"} << "c" << all << true;
        QTest::newRow("a file called Cards is not a folder")
            << QStringList{"c"} << QStringList{"a/Cards"} << "c" << all << true;
        QTest::newRow("none: the working folder, every one named")
            << QStringList() << QStringList{"b/Sounds"} << "a" << all << false;
    }
    void choice() {
        QFETCH(QStringList, withCards);
        QFETCH(QStringList, withOther);
        QFETCH(QString, chosen);
        QFETCH(QStringList, tried);
        QFETCH(bool, found);
        QTemporaryDir dir;
        const QDir root(dir.path());
        for (const char* folder : {"a", "b", "c"})
            QVERIFY(root.mkpath(QLatin1String(folder)));
        for (const QString& folder : withCards)
            QVERIFY(root.mkpath(folder + QStringLiteral("/Cards")));
        for (const QString& other : withOther) {
            if (other.endsWith(QStringLiteral("Cards"))) { // a file
                QFile file(root.filePath(other));
                QVERIFY(file.open(QIODevice::WriteOnly));
            } else {
                QVERIFY(root.mkpath(other));
            }
        }
        const auto inRoot = [&](const QStringList& names) {
            QStringList paths;
            for (const QString& name : names)
                paths << root.filePath(name);
            return paths;
        };
        const cAssetFolderChoice choice = chooseAssetFolder(inRoot({"a", "b", "c"}));
        QCOMPARE(choice.folder, root.filePath(chosen));
        QCOMPARE(choice.tried, inRoot(tried));
        QCOMPARE(choice.found, found);
    }

    void noCandidatesChooseNothing() {
        const cAssetFolderChoice choice = chooseAssetFolder({});
        QVERIFY(choice.folder.isEmpty() && choice.tried.isEmpty() && !choice.found);
    }

    // The built program keeps its Cards/ and Sounds/ beside itself in run/;
    // started from an empty folder it must find them there and open the
    // table, where a copy of it alone in a folder stops at the message.
    void theProgramFindsItsAssetsFromAnyFolder() {
        const QString program = QStringLiteral(LIR_GAME);
        if (!QFileInfo(QFileInfo(program).dir().filePath(QStringLiteral("Cards"))).isDir())
            QSKIP("this build has no Cards/ beside the program");
        QTemporaryDir dir;
        const QDir root(dir.path());
        QVERIFY(root.mkpath(QStringLiteral("elsewhere")) && root.mkpath(QStringLiteral("home")) &&
                root.mkpath(QStringLiteral("alone")));
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        const QString home = root.filePath(QStringLiteral("home"));
        QCOMPARE(firstWindowDrawn(program, elsewhere, home), QStringLiteral("frmTableWindow"));

        const QString copy = root.filePath(QStringLiteral("alone/vorlax-let-it-ride"));
        QVERIFY(QFile::copy(program, copy));
        QCOMPARE(firstWindowDrawn(copy, elsewhere, home), QStringLiteral("QMessageBox"));
    }
};

QTEST_GUILESS_MAIN(tst_AssetFolder)
#include "tst_asset_folder.moc"
