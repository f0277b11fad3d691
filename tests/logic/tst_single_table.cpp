#include "session/cSingleTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
bool makeFolder(const QString& path, mode_t mode) {
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class tst_SingleTable : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_settings;
    QString m_data;
    QString m_runtime;

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        const QDir root(m_dir->path());
        m_settings = root.filePath(QStringLiteral("config"));
        m_data = root.filePath(QStringLiteral("data"));
        m_runtime = root.filePath(QStringLiteral("runtime"));
        QVERIFY(makeFolder(m_runtime, 0700));
    }

    // The first start holds the table; a later one with the same folders
    // brings it to the front and is told to leave; once the first has gone,
    // the next start holds it again.
    void oneTableForTheSameFolders() {
        auto first = std::make_unique<cSingleTable>(m_settings, m_data, m_runtime);
        QCOMPARE(first->claim(), cSingleTable::Claim::Held);
        QVERIFY2(first->errorString().isEmpty(), qPrintable(first->errorString()));
        QSignalSpy asked(first.get(), &cSingleTable::activationRequested);

        cSingleTable second(m_settings, m_data, m_runtime);
        QCOMPARE(second.claim(), cSingleTable::Claim::OpenElsewhere);
        QVERIFY2(second.errorString().isEmpty(), qPrintable(second.errorString()));
        QVERIFY(asked.wait(10000));
        QCOMPARE(asked.size(), 1);

        first.reset();
        QCOMPARE(
            contents(QDir(m_settings).filePath(QLatin1String(cSingleTable::kSettingsLockName))),
            QByteArray());
        cSingleTable third(m_settings, m_data, m_runtime);
        QCOMPARE(third.claim(), cSingleTable::Claim::Held);
    }

    // Each folder is guarded on its own: sharing either one with the table
    // that is open is enough to be sent there, sharing none makes a table
    // of its own.
    void eitherFolderIsTheTable_data() {
        QTest::addColumn<bool>("sameSettings");
        QTest::addColumn<bool>("sameData");
        QTest::addColumn<bool>("held");
        QTest::newRow("same settings, other data") << true << false << false;
        QTest::newRow("other settings, same data") << false << true << false;
        QTest::newRow("neither") << false << false << true;
    }
    void eitherFolderIsTheTable() {
        QFETCH(bool, sameSettings);
        QFETCH(bool, sameData);
        QFETCH(bool, held);
        cSingleTable table(m_settings, m_data, m_runtime);
        QCOMPARE(table.claim(), cSingleTable::Claim::Held);
        const QDir root(m_dir->path());
        cSingleTable other(sameSettings ? m_settings : root.filePath(QStringLiteral("config2")),
                           sameData ? m_data : root.filePath(QStringLiteral("data2")), m_runtime);
        QCOMPARE(other.claim(),
                 held ? cSingleTable::Claim::Held : cSingleTable::Claim::OpenElsewhere);
    }

    // The socket goes in the runtime folder only when that folder is the
    // player's own and nobody else's to use; else beside the settings.
    void theSocketGoesWhereOnlyThePlayerCanReach_data() {
        QTest::addColumn<QString>("runtime"); // relative to the test's folder; "" none
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("used");
        QTest::newRow("private") << "private" << 0700 << true;
        QTest::newRow("none") << "" << 0 << false;
        QTest::newRow("shared, like /tmp") << "shared" << 01777 << false;
        QTest::newRow("readable by others") << "open" << 0755 << false;
        QTest::newRow("relative") << "relative" << 0700 << false;
        QTest::newRow("missing") << "missing" << 0 << false;
    }
    void theSocketGoesWhereOnlyThePlayerCanReach() {
        QFETCH(QString, runtime);
        QFETCH(int, mode);
        QFETCH(bool, used);
        QString folder;
        if (runtime == QLatin1String("relative"))
            folder = runtime;
        else if (!runtime.isEmpty())
            folder = QDir(m_dir->path()).filePath(runtime);
        if (mode)
            QVERIFY(makeFolder(folder, mode_t(mode)));
        QCOMPARE(cSingleTable::usableRuntimeFolder(folder).isEmpty(), !used);
        cSingleTable table(m_settings, m_data, folder);
        QCOMPARE(table.claim(), cSingleTable::Claim::Held);
        QCOMPARE(QFileInfo(table.socketPath()).path(), used ? folder : m_settings);
        if (!used && QFileInfo(folder).isDir())
            QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot));
    }

    // Where a lock goes, something that is not the player's lock file: the
    // table refuses to open rather than run unguarded, names the path, and
    // never writes through it.
    void somethingPlantedRefusesTheTable_data() {
        QTest::addColumn<int>("folder"); // 0 the settings', 1 the data's
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("said");
        QTest::newRow("a link at the settings' lock") << 0 << "link"
                                                      << "a symbolic link";
        QTest::newRow("a dangling link at the data's") << 1 << "dangling"
                                                       << "a symbolic link";
        QTest::newRow("a folder") << 0 << "folder"
                                  << "a folder";
        QTest::newRow("a pipe") << 1 << "pipe"
                                << "not a regular file";
    }
    void somethingPlantedRefusesTheTable() {
        QFETCH(int, folder);
        QFETCH(QString, planted);
        QFETCH(QString, said);
        cSingleTable table(m_settings, m_data, m_runtime);
        const QString lock = table.lockPath(folder);
        QVERIFY(QDir().mkpath(QFileInfo(lock).path()));
        const QString target = QDir(m_dir->path()).filePath(QStringLiteral("target"));
        if (planted == QLatin1String("link")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("keep\n") == 5);
            file.close();
            QVERIFY(QFile::link(target, lock));
        } else if (planted == QLatin1String("dangling")) {
            QVERIFY(QFile::link(target, lock));
        } else if (planted == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(lock));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        }
        QCOMPARE(table.claim(), cSingleTable::Claim::Refused);
        QVERIFY2(table.errorString().contains(QDir::toNativeSeparators(lock)) &&
                     table.errorString().contains(said),
                 qPrintable(table.errorString()));
        QVERIFY(table.socketPath().isEmpty());
        QCOMPARE(contents(target),
                 planted == QLatin1String("link") ? QByteArray("keep\n") : QByteArray());
        QCOMPARE(QFileInfo::exists(target), planted == QLatin1String("link"));
    }

    // What a copy killed with -9 leaves behind: the locks, unlocked, still
    // naming its socket, and the socket with nobody listening. None of it
    // blocks a start, and the new table is found by the next start.
    void aKilledCopysFilesNeverBlock() {
        std::unique_ptr<cSingleTable> killed =
            std::make_unique<cSingleTable>(m_settings, m_data, m_runtime);
        QCOMPARE(killed->claim(), cSingleTable::Claim::Held);
        const QString socket = killed->socketPath();
        const QString lock = killed->lockPath(0);
        const QByteArray said = contents(lock);
        QVERIFY(said.startsWith("socket "));
        killed.reset();
        // Put back what the kill would have left.
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(said) == said.size());
        file.close();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socket);
        std::copy(path.begin(), path.end(), address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);

        cSingleTable table(m_settings, m_data, m_runtime);
        QCOMPARE(table.claim(), cSingleTable::Claim::Held);
        QSignalSpy asked(&table, &cSingleTable::activationRequested);
        cSingleTable later(m_settings, m_data, m_runtime);
        QCOMPARE(later.claim(), cSingleTable::Claim::OpenElsewhere);
        QVERIFY2(later.errorString().isEmpty(), qPrintable(later.errorString()));
        QVERIFY(asked.wait(10000));
    }

    // A table that could not listen anywhere says why in its lock, and a
    // later start repeats that instead of knocking in vain.
    void aTableThatCannotBeReachedSaysWhy_data() {
        QTest::addColumn<bool>("longPath");
        QTest::addColumn<QString>("said");
        QTest::newRow("something else at the socket's place") << false << "taken by something else";
        QTest::newRow("a path too long for a socket") << true << "too long for a socket";
    }
    void aTableThatCannotBeReachedSaysWhy() {
        QFETCH(bool, longPath);
        QFETCH(QString, said);
        QString settings = m_settings;
        QString runtime = m_runtime;
        if (longPath) {
            settings = QDir(m_dir->path()).filePath(QString(120, QLatin1Char('s')));
            runtime.clear();
        } else {
            cSingleTable probe(settings, m_data, runtime);
            QCOMPARE(probe.claim(), cSingleTable::Claim::Held);
            const QString name = QFileInfo(probe.socketPath()).fileName();
            probe.release();
            QVERIFY(QDir().mkpath(QDir(runtime).filePath(name)));
            QVERIFY(QDir().mkpath(QDir(settings).filePath(name)));
        }
        cSingleTable table(settings, m_data, runtime);
        QCOMPARE(table.claim(), cSingleTable::Claim::Held);
        QVERIFY(table.socketPath().isEmpty());
        cSingleTable later(settings, m_data, runtime);
        QCOMPARE(later.claim(), cSingleTable::Claim::OpenElsewhere);
        QVERIFY2(later.errorString().contains(said), qPrintable(later.errorString()));
    }

    // However fast later starts knock, the table comes to the front at most
    // once per interval, and the last knock is always heard.
    void aFloodIsHeardAtMostOncePerInterval() {
        cSingleTable table(m_settings, m_data, m_runtime);
        QCOMPARE(table.claim(), cSingleTable::Claim::Held);
        QSignalSpy asked(&table, &cSingleTable::activationRequested);
        const QByteArray path = QFile::encodeName(table.socketPath());
        std::atomic<bool> flooding{true};
        std::atomic<int> knocks{0};
        std::unique_ptr<QThread> flood(QThread::create([&] {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::copy(path.begin(), path.end(), address.sun_path);
            while (flooding) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                knocks += ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
                ::close(fd);
            }
        }));
        QElapsedTimer elapsed;
        elapsed.start();
        flood->start();
        QTest::qWait(700);
        flooding = false;
        flood->wait();
        const qint64 floodMs = elapsed.elapsed();
        QTest::qWait(2 * cSingleTable::kRaiseIntervalMs); // the last knocks are heard
        QVERIFY(knocks > asked.size());
        QVERIFY2(asked.size() <= floodMs / cSingleTable::kRaiseIntervalMs + 2,
                 qPrintable(QStringLiteral("%1 raises in %2 ms").arg(asked.size()).arg(floodMs)));
        const qsizetype heard = asked.size();
        cSingleTable later(m_settings, m_data, m_runtime);
        QCOMPARE(later.claim(), cSingleTable::Claim::OpenElsewhere);
        QTRY_COMPARE(asked.size(), heard + 1);
    }

    // A folder where no lock can be made costs the guard, never the game,
    // and the table says so.
    void aFolderWithoutALockStillPlays() {
        QFile file(QDir(m_dir->path()).filePath(QStringLiteral("not-a-folder")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        cSingleTable table(file.fileName(), m_data, m_runtime);
        QCOMPARE(table.claim(), cSingleTable::Claim::Held);
        QVERIFY2(table.errorString().contains(QStringLiteral("cannot be made")),
                 qPrintable(table.errorString()));
        cSingleTable later(file.fileName(), m_data, m_runtime);
        QCOMPARE(later.claim(), cSingleTable::Claim::OpenElsewhere); // the data folder still guards
    }
};

QTEST_GUILESS_MAIN(tst_SingleTable)
#include "tst_single_table.moc"
