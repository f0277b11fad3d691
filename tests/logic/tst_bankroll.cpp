/*
 * Tests the bankroll logic against a real settings file in a temporary folder. It covers
 * decideReset on typed amounts, cBankroll::load on the start-up state, the consent rules that
 * protect a stored balance not taken at start-up, and saving, reloading and failing saves. The
 * Stored fixture writes the file first, or puts a folder where the file belongs to make it
 * unreadable. A cBankroll is then built on the same store, and load() is called before the consent
 * and save checks, because their outcome depends on what loading found.
 */
#include "bankroll/SettingsKeys.h"
#include "bankroll/cBankroll.h"
#include "bankroll/cResetDecision.h"
#include "bankroll/cSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The exact refusal texts decideReset is expected to return.
const QString kNotANumber = QStringLiteral("Um... try entering a number!");
const QString kNegative =
    QStringLiteral("     Think positive!     \n\nStart with a positive number!");
// Lies below the qint32 minimum, so it can never equal a real amount in a comparison.
constexpr qint64 kNoAmount = -9999999999LL; // a table cell for "not a number"

// Folds the optional amount into one qint64 so a data row can express "no amount" as a plain
// column value.
qint64 amountOr(std::optional<qint32> amount) {
    return amount ? qint64(*amount) : kNoAmount;
}

// A settings folder whose file holds ini, or a folder in the file's place
// when ini is "<folder>", or nothing when ini is null.
struct Stored {
    // Declared before store, because store is built from dir's path.
    QTemporaryDir dir;
    cSettingsStore store{dir.path()};

    explicit Stored(const QByteArray& ini) {
        const QString path = store.filePath(SettingsKeys::Application);
        // A folder at the file's path makes the file unreadable; a null array (QByteArray())
        // writes nothing, a first run, while an empty but non-null array would write an empty
        // file.
        if (ini == "<folder>") {
            QDir().mkdir(path);
        } else if (!ini.isNull()) {
            QFile f(path);
            // A short or failed write stops the run, so no test runs against a half-written
            // fixture.
            if (!f.open(QIODevice::WriteOnly) || f.write(ini) != ini.size())
                qFatal("cannot write the settings fixture");
        }
    }
    QString balance() {
        return store.readSetting(SettingsKeys::Application, SettingsKeys::Section,
                                 SettingsKeys::Balance, QStringLiteral("<none>"));
    }
    QString level() {
        return store.readSetting(SettingsKeys::Application, SettingsKeys::Section,
                                 SettingsKeys::SoundLevel, QStringLiteral("<none>"));
    }
};

// Builds the section header plus a KEBU line and a sound line, each left out when its argument is
// null; ini("5000", "3") gives three lines, ini("0") two.
QByteArray ini(const char* balance, const char* level = nullptr) {
    QByteArray text("[REGKEBU]\n");
    if (balance)
        text += QByteArray("KEBU=") + balance + '\n';
    if (level)
        text += QByteArray("sound=") + level + '\n';
    return text;
}

} // namespace

class tst_Bankroll : public QObject {
    Q_OBJECT
private slots:
    // An empty message means the amount is accepted and stored. Rounding follows the names: "-0.6"
    // becomes −1 and is refused, "-0.4" becomes 0 and is kept, 12.5 goes to 12 and 13.5 to 14.
    void resetDecision_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: store and close
        QTest::addColumn<QString>("stored");
        // These four rows are not numbers at all, so they get the not-a-number text rather than
        // the negative one.
        QTest::newRow("empty") << "" << kNotANumber << "";
        QTest::newRow("letters") << "lots" << kNotANumber << "";
        QTest::newRow("sign only") << "-" << kNotANumber << "";
        QTest::newRow("grouped digits") << "1,000" << kNotANumber << "";
        QTest::newRow("minus five") << "-5" << kNegative << "";
        QTest::newRow("minus a half rounds away from zero") << "-0.6" << kNegative << "";
        QTest::newRow("just below the 32-bit bottom") << "-2147483649" << kNegative << "";
        QTest::newRow("eleven nines below zero") << "-99999999999" << kNegative << "";
        QTest::newRow("thirty nines below zero")
            << "-" + QString(30, QLatin1Char('9')) << kNegative << "";
        QTest::newRow("minus zero") << "-0"
                                    << ""
                                    << "0";
        QTest::newRow("minus a little rounds to zero") << "-0.4"
                                                       << ""
                                                       << "0";
        QTest::newRow("zero") << "0"
                              << ""
                              << "0";
        QTest::newRow("12.5 to even") << "12.5"
                                      << ""
                                      << "12";
        QTest::newRow("13.5 to even") << "13.5"
                                      << ""
                                      << "14";
        QTest::newRow("spaces around") << "  500 "
                                       << ""
                                       << "500";
        QTest::newRow("32-bit top") << "2147483647"
                                    << ""
                                    << "2147483647";
        // Positive amounts past 2147483647 are accepted and stored as 10000, while negatives of
        // any size are refused as negative.
        QTest::newRow("just past the top") << "2147483648"
                                           << ""
                                           << "10000";
        QTest::newRow("eleven nines") << "99999999999"
                                      << ""
                                      << "10000";
    }
    void resetDecision() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        const cResetDecision decision = decideReset(typed);
        // store must be true exactly when a message is absent; the amount is compared only when
        // something is stored.
        QCOMPARE(decision.store, message.isEmpty());
        QCOMPARE(decision.message, message);
        QCOMPARE(decision.stored, stored);
        if (decision.store)
            QCOMPARE(QString::number(decision.amount), stored);
    }

    // balance and level are what the table starts with; storedText is the file's raw text;
    // storedAmount is the parsed value, or kNoAmount when there is none.
    void startUp_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("balance");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("failure");
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<qint64>("storedAmount");
        // With no file the table starts at 1000 on level 1 and counts as loaded, with "0" as the
        // stored text.
        QTest::newRow("first run") << QByteArray() << 1000 << 1 << true << false << "0" << 0LL;
        QTest::newRow("5000 at level 3")
            << ini("5000", "3") << 5000 << 3 << true << false << "5000" << 5000LL;
        // A stored 0 also starts at 1000 but still counts as loaded, unlike the failure rows
        // further down.
        QTest::newRow("0 starts at 1000") << ini("0") << 1000 << 1 << true << false << "0" << 0LL;
        QTest::newRow("below zero, no level selected")
            << ini("-350", "-1") << -350 << -1 << true << false << "-350" << -350LL;
        // The raw text keeps "12.5" while the balance rounds to 12.
        QTest::newRow("12.5 rounds to even")
            << ini("12.5", "5") << 12 << 5 << true << false << "12.5" << 12LL;
        // A byte-order mark and CRLF line ends must not stop the values from being read.
        QTest::newRow("a Windows editor's file")
            << QByteArray("\xEF\xBB\xBF[REGKEBU]\r\nKEBU=5000\r\nsound=2\r\n") << 5000 << 2 << true
            << false << "5000" << 5000LL;
        // Levels 9 and −2 are refused, whereas −1, 2, 3 and 5 are taken; a refused level keeps the
        // parsed 5000 out of the table, yet storedAmount still holds it.
        QTest::newRow("level 9") << ini("5000", "9") << 1000 << 1 << false << true << "5000"
                                 << 5000LL;
        QTest::newRow("level -2") << ini("5000", "-2") << 1000 << 1 << false << true << "5000"
                                  << 5000LL;
        QTest::newRow("level not a number")
            << ini("5000", "loud") << 1000 << 1 << false << true << "5000" << 5000LL;
        QTest::newRow("balance not a number")
            << ini("lots", "2") << 1000 << 1 << false << true << "lots" << kNoAmount;
        QTest::newRow("balance past 32 bits")
            << ini("99999999999", "2") << 1000 << 1 << false << true << "99999999999" << kNoAmount;
        // An unreadable file is not a startup failure, but it still produces a problem text.
        QTest::newRow("unreadable file")
            << QByteArray("<folder>") << 1000 << 1 << false << false << "" << kNoAmount;
    }
    void startUp() {
        QFETCH(QByteArray, file);
        QFETCH(int, balance);
        QFETCH(int, level);
        QFETCH(bool, loaded);
        QFETCH(bool, failure);
        QFETCH(QString, storedText);
        QFETCH(qint64, storedAmount);
        Stored s(file);
        cBankroll bankroll(s.store);
        const cBankrollStart start = bankroll.load();
        QCOMPARE(start.balance, balance);
        QCOMPARE(start.soundLevel, level);
        QCOMPARE(start.balanceLoaded, loaded);
        QCOMPARE(start.startupFailure, failure);
        QCOMPARE(start.storedText, storedText);
        QCOMPARE(amountOr(start.storedAmount), storedAmount);
        // A file that cannot be read, and a stored value that cannot be used,
        // are said at start-up, naming the file.
        const bool unreadable = file == "<folder>";
        QCOMPARE(start.problem.isEmpty(), !unreadable && !failure);
        if (unreadable || failure)
            QVERIFY2(start.problem.contains(s.store.filePath(SettingsKeys::Application)),
                     qPrintable(start.problem));
        if (failure) {
            // The value that cannot be used, quoted as found.
            const QByteArray value = file.mid(file.lastIndexOf('=') + 1).trimmed();
            // When the amount parsed, the fault is the level just cut out of the file. Otherwise
            // the fault is the balance text: for ini("lots", "2") it is "lots", not the "2".
            const QString unusable =
                start.storedAmount ? QString::fromUtf8(value) : start.storedText;
            QVERIFY2(start.problem.contains(QLatin1Char('"') + unusable + QLatin1Char('"')),
                     qPrintable(start.problem));
            QVERIFY2(start.problem.contains(QStringLiteral("starts at 1000 credits")),
                     qPrintable(start.problem));
        }
    }

    // Consent is needed when a stored balance was read but not taken, or when it could not be
    // used. It is not needed when nothing is stored, when 0 is stored, or when the file cannot be
    // read.
    void consentIsNeededOnlyForABalanceNotLoaded_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("picturesFailed");
        QTest::addColumn<bool>("needed");
        QTest::newRow("loaded") << ini("5000", "2") << false << false;
        QTest::newRow("level 9 kept 5000 out") << ini("5000", "9") << false << true;
        QTest::newRow("pictures failed after 5000 was read") << ini("5000", "2") << true << true;
        QTest::newRow("not a number stored") << ini("lots") << false << true;
        QTest::newRow("past 32 bits stored") << ini("99999999999") << false << true;
        QTest::newRow("pictures failed, nothing stored") << QByteArray() << true << false;
        QTest::newRow("pictures failed, 0 stored") << ini("0", "2") << true << false;
        QTest::newRow("unreadable: it is never written") << QByteArray("<folder>") << true << false;
    }
    void consentIsNeededOnlyForABalanceNotLoaded() {
        QFETCH(QByteArray, file);
        QFETCH(bool, picturesFailed);
        QFETCH(bool, needed);
        Stored s(file);
        cBankroll bankroll(s.store);
        bankroll.load();
        // Marks a failure after a successful load; that alone makes the stored 5000 need
        // protecting.
        if (picturesFailed)
            bankroll.startupFailed();
        QCOMPARE(bankroll.needsConsentToOverwrite(), needed);
    }

    void questionNamesTheStoredBalance_data() {
        QTest::addColumn<QByteArray>("file");
        // −1 becomes std::nullopt, and the question then offers "a new balance" rather than a
        // figure.
        QTest::addColumn<int>("replacement"); // -1: not known yet
        QTest::addColumn<QString>("question");
        QTest::newRow("cash out") << ini("5000", "9") << 1000
                                  << "Your stored balance of 5000 credits was not loaded at "
                                     "start-up. Replace it with 1000?";
        // The stored " 5000.4 " is trimmed and rounded, so the question says 5000.
        QTest::newRow("reset") << ini(" 5000.4 ", "9") << -1
                               << "Your stored balance of 5000 credits was not loaded at "
                                  "start-up. Replace it with a new balance?";
        // Text that is not a number is quoted as found.
        QTest::newRow("not a number") << ini("lots") << 1200
                                      << "Your stored balance \"lots\" was not loaded at "
                                         "start-up. Replace it with 1200?";
    }
    void questionNamesTheStoredBalance() {
        QFETCH(QByteArray, file);
        QFETCH(int, replacement);
        QFETCH(QString, question);
        Stored s(file);
        cBankroll bankroll(s.store);
        bankroll.load();
        QCOMPARE(bankroll.overwriteQuestion(replacement < 0 ? std::nullopt
                                                            : std::optional<qint32>(replacement)),
                 question);
    }

    void noKeepsTheStoredBalanceAndYesLetsTheSaveThrough_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void noKeepsTheStoredBalanceAndYesLetsTheSaveThrough() {
        QFETCH(bool, yes);
        Stored s(ini("5000", "9"));
        cBankroll bankroll(s.store);
        bankroll.load();
        QStringList asked;
        // Records each question asked and answers with the row's yes.
        auto ask = [&](const QString& question) {
            asked << question;
            return yes;
        };
        // confirmOverwrite returns the answer given, and consent stays needed only after a no.
        QCOMPARE(bankroll.confirmOverwrite(ask, 1000), yes);
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.front().contains(QStringLiteral("5000")));
        QCOMPARE(bankroll.needsConsentToOverwrite(), !yes);
        if (yes)
            QVERIFY(bankroll.saveCashOut(1000, 1));
        QCOMPARE(s.balance(), yes ? QStringLiteral("1000") : QStringLiteral("5000"));
        // Once agreed, or with nothing to protect, nobody is asked again.
        if (yes) {
            // After a yes, confirming again returns true without asking, so the count stays at 1.
            QVERIFY(bankroll.confirmOverwrite(ask, 1000));
            QCOMPARE(asked.size(), 1);
        }
    }

    void theSameAmountIsNotQuestioned() {
        Stored s(ini("1000", "9"));
        cBankroll bankroll(s.store);
        bankroll.load();
        int asked = 0;
        // Counts each call and always answers no; the comma operator returns false after
        // incrementing.
        auto ask = [&](const QString&) { return ++asked, false; };
        // The replacement equals the stored 1000, so no question is asked; 1001 and std::nullopt
        // are each asked once, for 2 in total.
        QVERIFY(bankroll.confirmOverwrite(ask, 1000));
        QVERIFY(!bankroll.confirmOverwrite(ask, 1001));
        QVERIFY(!bankroll.confirmOverwrite(ask, std::nullopt));
        QCOMPARE(asked, 2);
    }

    // Once the table holds what is stored, its saves need no consent.
    void savingOrReloadingTakesTheStoredBalance_data() {
        QTest::addColumn<QString>("step");
        QTest::newRow("cash out") << "cash out";
        QTest::newRow("reset") << "reset";
        QTest::newRow("reload") << "reload";
    }
    void savingOrReloadingTakesTheStoredBalance() {
        QFETCH(QString, step);
        Stored s(ini("5000", "2"));
        cBankroll bankroll(s.store);
        bankroll.load();
        // Marks a failure after the load, so even the loaded 5000 needs consent before this step.
        bankroll.startupFailed();
        QVERIFY(bankroll.needsConsentToOverwrite());
        if (step == QLatin1String("cash out"))
            QVERIFY(bankroll.saveCashOut(1000, 1));
        else if (step == QLatin1String("reset"))
            QVERIFY(bankroll.saveBalance(250));
        else
            QCOMPARE(bankroll.reloadBalance(), std::optional<qint32>(5000));
        QVERIFY(!bankroll.needsConsentToOverwrite());
    }

    void cashOutStoresBalanceAndLevel() {
        Stored s(ini("5000", "2"));
        cBankroll bankroll(s.store);
        bankroll.load();
        // A negative balance and level 4 are stored as given, and reload returns the same −350.
        QVERIFY(bankroll.saveCashOut(-350, 4));
        QCOMPARE(s.balance(), QStringLiteral("-350"));
        QCOMPARE(s.level(), QStringLiteral("4"));
        QCOMPARE(bankroll.reloadBalance(), std::optional<qint32>(-350));
    }

    // With a folder in the file's place, both saves fail and report the same text load gave. The
    // path is still a directory afterwards, so nothing was written over it.
    void failedSavesChangeNothingAndSayWhy() {
        Stored s(QByteArray("<folder>"));
        cBankroll bankroll(s.store);
        const cBankrollStart start = bankroll.load();
        QVERIFY(!bankroll.saveCashOut(1000, 1));
        QCOMPARE(bankroll.errorString(), start.problem);
        QVERIFY(!bankroll.saveBalance(1000));
        QCOMPARE(bankroll.errorString(), start.problem);
        QVERIFY(QFileInfo(s.store.filePath(SettingsKeys::Application)).isDir());
    }

    // reloadBalance is called without load(); a stored 0 comes back as 0, where load starts such a
    // table at 1000.
    void reloadBalance_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("balance");
        QTest::newRow("250") << ini("250") << 250LL;
        QTest::newRow("0 stays 0 after a reset") << ini("0") << 0LL;
        QTest::newRow("not a number") << ini("lots") << kNoAmount;
    }
    void reloadBalance() {
        QFETCH(QByteArray, file);
        QFETCH(qint64, balance);
        Stored s(file);
        cBankroll bankroll(s.store);
        QCOMPARE(amountOr(bankroll.reloadBalance()), balance);
    }
};

QTEST_GUILESS_MAIN(tst_Bankroll)
#include "tst_bankroll.moc"
