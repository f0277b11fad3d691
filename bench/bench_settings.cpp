// How long a save takes on the interface thread, alone and with a lock file
// in the way: left by a dead program (taken at once), left empty by a program
// killed long ago or just now (taken once it is kAbandonedLockMs old), or held
// by a live copy of the game (given up after kLockWaitMs).
// Usage: bench_settings [QtTest options]
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"

#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class bench_Settings : public QObject {
    Q_OBJECT
private slots:
    void save_data() {
        QTest::addColumn<QString>("lock");
        QTest::newRow("no lock") << "none";
        QTest::newRow("owner dead") << "dead";
        QTest::newRow("empty, left long ago") << "old";
        QTest::newRow("empty, left just now") << "fresh";
        QTest::newRow("held by a live copy") << "held";
    }
    void save() {
        QFETCH(QString, lock);
        QTemporaryDir dir;
        cSettingsStore store(dir.path());
        const QString lockPath =
            store.filePath(SettingsKeys::Application) + QStringLiteral(".lock");
        QByteArray deadLock;
        if (lock == QLatin1String("dead")) {
            {
                QLockFile real(lockPath);
                QVERIFY(real.lock());
                QFile f(lockPath);
                QVERIFY(f.open(QIODevice::ReadOnly));
                deadLock = f.readAll();
            }
            const pid_t child = ::fork();
            if (child == 0)
                ::_exit(0);
            ::waitpid(child, nullptr, 0);
            deadLock = QByteArray::number(child) + deadLock.mid(deadLock.indexOf('\n'));
        }
        QLockFile holder(lockPath);
        if (lock == QLatin1String("held"))
            QVERIFY(holder.lock());
        bool saved = true;
        QBENCHMARK {
            if (lock != QLatin1String("none") && lock != QLatin1String("held")) {
                QFile f(lockPath);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(deadLock);
                f.close();
                if (lock == QLatin1String("old")) {
                    const timespec when{time(nullptr) - 3600, 0};
                    const timespec times[2] = {when, when};
                    ::utimensat(AT_FDCWD, QFile::encodeName(lockPath).constData(), times, 0);
                }
            }
            saved = store.writeSetting(SettingsKeys::Application, SettingsKeys::Section,
                                       SettingsKeys::Balance, QStringLiteral("5000"));
        }
        QCOMPARE(saved, lock != QLatin1String("held"));
    }

    void read() {
        QTemporaryDir dir;
        cSettingsStore store(dir.path());
        QVERIFY(store.writeSetting(SettingsKeys::Application, SettingsKeys::Section,
                                   SettingsKeys::Balance, QStringLiteral("5000")));
        QString value;
        QBENCHMARK {
            value = store.readSetting(SettingsKeys::Application, SettingsKeys::Section,
                                      SettingsKeys::Balance, {});
        }
        QCOMPARE(value, QStringLiteral("5000"));
    }
};

QTEST_GUILESS_MAIN(bench_Settings)
#include "bench_settings.moc"
