#include "session/cSingleTable.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class tst_SingleTable : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;
    const QString m_settings = QStringLiteral("/home/player/.config");

private slots:
    // The first start holds the table; a later one with the same settings
    // brings it to the front and is told to leave; once the first has gone,
    // the next start holds it again.
    void oneTableForTheSameSettings() {
        auto first = std::make_unique<cSingleTable>(m_runtime.path(), m_settings);
        QCOMPARE(first->claim(), cSingleTable::Claim::Held);
        QVERIFY2(first->errorString().isEmpty(), qPrintable(first->errorString()));
        QSignalSpy asked(first.get(), &cSingleTable::activationRequested);

        cSingleTable second(m_runtime.path(), m_settings);
        QCOMPARE(second.claim(), cSingleTable::Claim::Signalled);
        QVERIFY2(second.errorString().isEmpty(), qPrintable(second.errorString()));
        QVERIFY(asked.wait(10000));
        QCOMPARE(asked.size(), 1);

        first.reset();
        cSingleTable third(m_runtime.path(), m_settings);
        QCOMPARE(third.claim(), cSingleTable::Claim::Held);
    }

    void otherSettingsAreAnotherTable() {
        cSingleTable mine(m_runtime.path(), m_settings);
        cSingleTable theirs(m_runtime.path(), QStringLiteral("/home/guest/.config"));
        QCOMPARE(mine.claim(), cSingleTable::Claim::Held);
        QCOMPARE(theirs.claim(), cSingleTable::Claim::Held);
    }

    // What a copy killed with -9 leaves behind: the lock file, unlocked, and
    // its socket file with nobody listening. Neither blocks a start, and the
    // new table is found by the next start.
    void aKilledCopysFilesNeverBlock() {
        cSingleTable probe(m_runtime.path(), m_settings);
        QFile lock(probe.lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(probe.socketPath());
        std::copy(path.begin(), path.end(), address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFile::exists(probe.socketPath()));

        cSingleTable table(m_runtime.path(), m_settings);
        QCOMPARE(table.claim(), cSingleTable::Claim::Held);
        QSignalSpy asked(&table, &cSingleTable::activationRequested);
        cSingleTable later(m_runtime.path(), m_settings);
        QCOMPARE(later.claim(), cSingleTable::Claim::Signalled);
        QVERIFY(asked.wait(10000));
    }

    // A runtime folder that cannot be used costs the guard, never the game.
    void anUnusableFolderStillPlays() {
        QFile file(m_runtime.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        cSingleTable table(file.fileName(), m_settings);
        QCOMPARE(table.claim(), cSingleTable::Claim::Held);
        QVERIFY(!table.errorString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_SingleTable)
#include "tst_single_table.moc"
