/*
 * Tests cCoachSettings, which keeps the coach's mode, the warn-before-mistake switch and a warning
 * threshold in hundredths of a credit, reads them from an INI file in a given folder and writes
 * them back on save. Cases cover the defaults when the file is missing or holds bad values, round
 * trips through save and reopen, keeping other groups and unparseable bytes, file permissions,
 * staying apart from cSettingsStore's file, the threshold's range and text parsing, and the
 * warnsAbout decision. Each test works in its own QTemporaryDir, so no test sees another's file.
 */
#include "TestSupport.h"
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "coach/cCoach.h"
#include "coach/cCoachSettings.h"
#include "files/GameSettingsFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using Mode = cCoachSettings::Mode;
Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(Decision)

namespace {
// A failed read returns a marker rather than empty bytes, so it cannot compare equal to an empty
// file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
// A failing QVERIFY or QCOMPARE here records the failure and returns from this helper only; the
// calling test carries on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}
} // namespace

class tst_CoachSettings : public QObject {
    Q_OBJECT

private slots:
    // The defaults are OnRequest, no warning and a 50-cent threshold.
    void defaultsWithoutAFile() {
        QTemporaryDir dir;
        // A folder that does not exist yet is not an error; the constructor simply finds nothing
        // to read.
        const cCoachSettings settings(dir.filePath(QStringLiteral("not/yet")));
        QCOMPARE(settings.mode(), Mode::OnRequest);
        QCOMPARE(settings.warnBeforeMistake(), false);
        QCOMPARE(settings.warningThresholdCents(), 50);
        QVERIFY(settings.filePath().endsWith(QStringLiteral("/vorlax-let-it-ride.ini")));
    }

    // The rows reach both ends of the threshold range, 0 and 100000 hundredths (1000.00 credits).
    void savedSettingsComeBack_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<int>("cents");
        QTest::newRow("off, warning at nothing") << Mode::Off << true << 0;
        QTest::newRow("always, no warning") << Mode::Always << false << 125;
        QTest::newRow("on request, largest threshold") << Mode::OnRequest << true << 100000;
    }
    void savedSettingsComeBack() {
        QFETCH(Mode, mode);
        QFETCH(bool, warn);
        QFETCH(int, cents);
        QTemporaryDir dir;
        cCoachSettings settings(dir.filePath(QStringLiteral("config")));
        settings.setMode(mode);
        settings.setWarnBeforeMistake(warn);
        // The setter reports whether it accepted the value.
        QVERIFY(settings.setWarningThresholdCents(cents));
        QVERIFY2(settings.save(), qPrintable(settings.errorString()));
        // A second object reading the same folder proves the values went through the file, not
        // through memory.
        const cCoachSettings reopened(dir.filePath(QStringLiteral("config")));
        QCOMPARE(reopened.mode(), mode);
        QCOMPARE(reopened.warnBeforeMistake(), warn);
        QCOMPARE(reopened.warningThresholdCents(), cents);
    }

    // Each value the file gets wrong falls back to its own default only.
    void badValuesMeanTheDefaults_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<int>("cents");
        const auto on = Mode::OnRequest;
        // The threshold is written in credits: 2.5 reads as 250 hundredths.
        QTest::newRow("all good") << QByteArray("[coach]\nmode=off\nwarnBeforeMistake=true\n"
                                                "warningThreshold=2.5\n")
                                  << Mode::Off << true << 250;
        // The explicit length of 12 keeps the bytes after the leading NUL, which the plain
        // C-string constructor would cut off.
        QTest::newRow("binary garbage")
            << QByteArray("\x00\xff\x13[coach\n\x01=\x02", 12) << on << false << 50;
        QTest::newRow("unknown mode")
            << QByteArray("[coach]\nmode=sometimes\n") << on << false << 50;
        // Mode names are matched with their exact case, so capitals fall back to the default.
        QTest::newRow("mode in capitals")
            << QByteArray("[coach]\nmode=ALWAYS\n") << on << false << 50;
        // Only the bad warn value falls back; the good mode in the same group is still read.
        QTest::newRow("warn as yes, good mode")
            << QByteArray("[coach]\nmode=always\nwarnBeforeMistake=yes\n") << Mode::Always << false
            << 50;
        QTest::newRow("negative threshold")
            << QByteArray("[coach]\nwarningThreshold=-1\n") << on << false << 50;
        // 1000.01 would be 100001 hundredths, one past the largest accepted value.
        QTest::newRow("threshold past the top")
            << QByteArray("[coach]\nwarningThreshold=1000.01\n") << on << false << 50;
        // A third decimal is rejected rather than rounded.
        QTest::newRow("three decimals")
            << QByteArray("[coach]\nwarningThreshold=0.505\n") << on << false << 50;
        QTest::newRow("threshold as a list")
            << QByteArray("[coach]\nwarningThreshold=1, 2\n") << on << false << 50;
        // Only the coach group is read; the same keys under another group are ignored.
        QTest::newRow("keys in another group")
            << QByteArray("[sound]\nmode=off\nwarningThreshold=3\n") << on << false << 50;
    }
    void badValuesMeanTheDefaults() {
        QFETCH(QByteArray, file);
        QFETCH(Mode, mode);
        QFETCH(bool, warn);
        QFETCH(int, cents);
        QTemporaryDir dir;
        writeAll(dir.filePath(QString(GameSettingsFile::kFileName)), file);
        // The constructor takes the folder and finds the file by its fixed name.
        const cCoachSettings settings(dir.path());
        QCOMPARE(settings.mode(), mode);
        QCOMPARE(settings.warnBeforeMistake(), warn);
        QCOMPARE(settings.warningThresholdCents(), cents);
    }

    // A folder where the file should be: nothing to read, nothing writable.
    void unreadableFileMeansDefaultsAndSayingSoOnSave() {
        QTemporaryDir dir;
        // A directory under the settings file's name makes the file both unreadable and
        // unwritable.
        QVERIFY(QDir(dir.path()).mkdir(QString(GameSettingsFile::kFileName)));
        cCoachSettings settings(dir.path());
        QCOMPARE(settings.mode(), Mode::OnRequest);
        settings.setMode(Mode::Always);
        // The save fails and the error names the folder as the cause.
        QVERIFY(!settings.save());
        QVERIFY2(settings.errorString().contains(QStringLiteral("is a folder")),
                 qPrintable(settings.errorString()));
        // A failed save leaves the value set in memory in place.
        QCOMPARE(settings.mode(), Mode::Always);
    }

    void savingKeepsEveryOtherGroup() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString(GameSettingsFile::kFileName));
        // The unknown coach key and both foreign groups must survive a save.
        writeAll(path, "[window]\ngeometry=10 20 300 400\n[coach]\nfutureKey=kept\nmode=off\n"
                       "[sound]\nvolume=3\n");
        cCoachSettings settings(dir.path());
        QCOMPARE(settings.mode(), Mode::Off);
        settings.setMode(Mode::Always);
        QVERIFY(settings.save());
        QSettings file(path, QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("window/geometry")).toString(),
                 QStringLiteral("10 20 300 400"));
        QCOMPARE(file.value(QStringLiteral("sound/volume")).toString(), QStringLiteral("3"));
        QCOMPARE(file.value(QStringLiteral("coach/futureKey")).toString(), QStringLiteral("kept"));
        QCOMPARE(file.value(QStringLiteral("coach/mode")).toString(), QStringLiteral("always"));
        // The threshold is written as credits with two decimals even though only the mode was
        // changed: the default 50 becomes "0.50".
        QCOMPARE(file.value(QStringLiteral("coach/warningThreshold")).toString(),
                 QStringLiteral("0.50"));
    }

    // A file the coach makes is the player's alone; one the player made keeps
    // the mode it had.
    void fileModes() {
        QTemporaryDir dir;
        // Mask of the group and other bits, the only ones this test checks.
        const auto others =
            QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        cCoachSettings fresh(dir.path());
        QVERIFY(fresh.save());
        // A file the settings create gets none of the group or other bits.
        QCOMPARE(QFile::permissions(fresh.filePath()) & others, QFile::Permissions());
        // Widening the bits by hand stands for a player's own choice, which the next save must
        // keep.
        QVERIFY(QFile::setPermissions(fresh.filePath(), QFile::permissions(fresh.filePath()) |
                                                            QFile::ReadGroup | QFile::ReadOther));
        fresh.setMode(Mode::Off);
        QVERIFY(fresh.save());
        QCOMPARE(QFile::permissions(fresh.filePath()) & others,
                 QFile::ReadGroup | QFile::ReadOther);
    }

    // Saving changes only the coach's own lines: whatever else a garbled
    // file holds stays, byte for byte, so none of the player's data is lost.
    void garbledFileKeepsWhatItHeld() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString(GameSettingsFile::kFileName));
        // The bytes include a broken group header and a line with no equals sign; there is no NUL,
        // so the C-string constructor keeps them all.
        const QByteArray garbled("[sound]\nvolume=3\n[broken\nfoo=bar\n\x01\x02 no equals sign\n");
        writeAll(path, garbled);
        cCoachSettings settings(dir.path());
        settings.setWarnBeforeMistake(true);
        QVERIFY2(settings.save(), qPrintable(settings.errorString()));
        // The original bytes must stay as the file's start, so the coach's lines come after them.
        QVERIFY2(readAll(path).startsWith(garbled), readAll(path).constData());
        // A fresh object reads the coach's value back despite the garbage before it.
        QCOMPARE(cCoachSettings(dir.path()).warnBeforeMistake(), true);
    }

    // The coach shares the settings store's folder but never its file.
    void gameStoreIsNeverTouched() {
        QTemporaryDir dir;
        cSettingsStore store(dir.path());
        // Writing a balance makes the store's file exist with known bytes to compare against
        // later.
        QVERIFY(store.writeSetting(SettingsKeys::Application, SettingsKeys::Section,
                                   SettingsKeys::Balance, QStringLiteral("1234")));
        const QString storePath = store.filePath(SettingsKeys::Application);
        const QByteArray before = readAll(storePath);
        cCoachSettings settings(store.folder());
        settings.setMode(Mode::Off);
        QVERIFY(settings.save());
        // The two share a folder but must use different files.
        QVERIFY(settings.filePath() != storePath);
        QCOMPARE(readAll(storePath), before);
    }

    void thresholdOutOfRangeChangesNothing_data() {
        QTest::addColumn<int>("cents");
        QTest::addColumn<bool>("accepted");
        // The accepted range is 0 to 100000 hundredths inclusive.
        QTest::newRow("zero") << 0 << true;
        QTest::newRow("largest") << 100000 << true;
        QTest::newRow("negative") << -1 << false;
        QTest::newRow("past the largest") << 100001 << false;
    }
    void thresholdOutOfRangeChangesNothing() {
        QFETCH(int, cents);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        cCoachSettings settings(dir.path());
        // Setting 7 first shows that a rejected value leaves the previous one in place.
        QVERIFY(settings.setWarningThresholdCents(7));
        QCOMPARE(settings.setWarningThresholdCents(cents), accepted);
        QCOMPARE(settings.warningThresholdCents(), accepted ? cents : 7);
    }

    void parseThreshold_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cents");
        // The text is credits and the result is hundredths; -1 marks text that cannot be parsed.
        QTest::newRow("whole") << "12" << 1200;
        QTest::newRow("one decimal") << "0.5" << 50;
        // Surrounding spaces are trimmed before parsing.
        QTest::newRow("two decimals, spaces") << " 3.25 " << 325;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("dot only") << "." << -1;
        // Only a dot is accepted as the decimal point, and no sign is allowed.
        QTest::newRow("comma") << "0,5" << -1;
        QTest::newRow("sign") << "+1" << -1;
    }
    void parseThreshold() {
        QFETCH(QString, text);
        QFETCH(int, cents);
        QCOMPARE(cCoachSettings::parseThreshold(text), cents);
    }

    // The threshold is "at least": a mistake costing exactly the threshold
    // is warned about.
    void warnsOnlyAboutCostlyMistakes_data() {
        QTest::addColumn<QString>("visible");
        QTest::addColumn<Decision>("chosen");
        QTest::addColumn<int>("stake");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<int>("threshold"); // in hundredths of a credit
        QTest::addColumn<bool>("warns");
        // Riding 9-9-4 costs 0.30 credits at 5 and 0.60 at 10.
        QTest::newRow("low pair ridden at 5")
            << "9s 9h 4d" << Decision::Ride << 5 << true << 50 << false;
        QTest::newRow("low pair ridden at 10")
            << "9s 9h 4d" << Decision::Ride << 10 << true << 50 << true;
        // The riding cost at 5 is 30 hundredths, which equals the threshold, so it is warned
        // about.
        QTest::newRow("a cost equal to the threshold")
            << "9s 9h 4d" << Decision::Ride << 5 << true << 30 << true;
        // A threshold of 31 is one hundredth above the 30 cost, so there is no warning.
        QTest::newRow("a cost a cent under the threshold")
            << "9s 9h 4d" << Decision::Ride << 5 << true << 31 << false;
        QTest::newRow("warnings off") << "9s 9h 4d" << Decision::Ride << 10 << false << 50 << false;
        // Choosing what the coach advises never warns, however large the stake.
        QTest::newRow("the right choice")
            << "9s 9h 4d" << Decision::TakeDown << 100 << true << 50 << false;
        // Even a zero threshold does not warn when both choices are worth the same.
        QTest::newRow("either is never a mistake")
            << "5c 6d 7s 8h" << Decision::Ride << 100 << true << 0 << false;
        // Taking the draw down costs 15/16 × 5 ≈ 4.69 credits, well above the 50-hundredths
        // threshold.
        QTest::newRow("flush draw taken down")
            << "2c 6c Jc Ac" << Decision::TakeDown << 5 << true << 50 << true;
    }
    void warnsOnlyAboutCostlyMistakes() {
        QFETCH(QString, visible);
        QFETCH(Decision, chosen);
        QFETCH(int, stake);
        QFETCH(bool, warn);
        QFETCH(int, threshold);
        QFETCH(bool, warns);
        QTemporaryDir dir;
        cCoachSettings settings(dir.path());
        settings.setWarnBeforeMistake(warn);
        QVERIFY(settings.setWarningThresholdCents(threshold));
        std::vector<qint16> hand;
        for (const QString& name : visible.split(QLatin1Char(' ')))
            hand.push_back(card(name));
        // warnsAbout combines the switch, the threshold, the coach's advice, the chosen move and
        // the stake.
        QCOMPARE(settings.warnsAbout(cCoach::advise(hand), chosen, qint16(stake)), warns);
    }
};

QTEST_GUILESS_MAIN(tst_CoachSettings)
#include "tst_coach_settings.moc"
