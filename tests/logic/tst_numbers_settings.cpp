/*
 * Tests the text-to-integer parsers, the plain, cents and credits formatters, and the settings
 * store. Each parsing row gives the input text, the expected NumberStatus as an int and the value,
 * and parse() checks the value only when the status is Ok. Every settings test builds its store on
 * a fresh QTemporaryDir, so no test sees another's file. The round-trip test writes through one
 * store and reads through a second store opened on the same folder.
 */
#include "bankroll/MoneyText.h"
#include "bankroll/NumberText.h"
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

class tst_NumbersSettings : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("value");
        // Statuses go into the table as ints, to match the int column declared above and the
        // int(n.status) comparison in parse().
        const int ok = int(NumberStatus::Ok), nan = int(NumberStatus::NotANumber),
                  range = int(NumberStatus::OutOfRange);
        QTest::newRow("plain") << "250" << ok << qint64(250);
        QTest::newRow("negative") << "-5000" << ok << qint64(-5000);
        QTest::newRow("zero") << "0" << ok << qint64(0);
        QTest::newRow("spaces around") << "  42 " << ok << qint64(42);
        QTest::newRow("plus sign") << "+7" << ok << qint64(7);
        QTest::newRow("leading zeros") << "0007" << ok << qint64(7);
        // Halves round to the nearest even integer in both signs: 12.5 gives 12, 13.5 gives 14,
        // -2.5 gives -2 and -3.5 gives -4. Anything past the half, such as 12.51, rounds away from
        // zero.
        QTest::newRow("12.5 rounds to even 12") << "12.5" << ok << qint64(12);
        QTest::newRow("13.5 rounds to even 14") << "13.5" << ok << qint64(14);
        QTest::newRow("12.51 rounds up") << "12.51" << ok << qint64(13);
        QTest::newRow("12.4999 rounds down") << "12.4999" << ok << qint64(12);
        QTest::newRow("-2.5 to even") << "-2.5" << ok << qint64(-2);
        QTest::newRow("-3.5 to even") << "-3.5" << ok << qint64(-4);
        // A fraction with no whole part is accepted, and .6 rounds to 1.
        QTest::newRow("fraction only") << ".6" << ok << qint64(1);
        QTest::newRow("32-bit top") << "2147483647" << ok << qint64(2147483647);
        QTest::newRow("32-bit bottom") << "-2147483648" << ok << qint64(-2147483648LL);
        // The range checked is the 32-bit signed range, so one past 2147483647 is refused.
        QTest::newRow("just past the top") << "2147483648" << range << qint64(0);
        // The range check comes after rounding: 2147483647.5 is a half above an odd number, so it
        // rounds to the even 2147483648, one past the top.
        QTest::newRow("top rounds past") << "2147483647.5" << range << qint64(0);
        QTest::newRow("eleven nines") << "99999999999" << range << qint64(0);
        // Thirty nines are reported as out of range, not as not-a-number, so an overlong string of
        // digits is still read as a number.
        QTest::newRow("thirty digits") << QString(30, QLatin1Char('9')) << range << qint64(0);
        QTest::newRow("empty") << "" << nan << qint64(0);
        QTest::newRow("letters") << "abc" << nan << qint64(0);
        QTest::newRow("sign only") << "-" << nan << qint64(0);
        QTest::newRow("dot only") << "." << nan << qint64(0);
        // Grouping separators and inner spaces make the text not a number; only surrounding spaces
        // are trimmed.
        QTest::newRow("digit grouping") << "1,000" << nan << qint64(0);
        QTest::newRow("two signs") << "--5" << nan << qint64(0);
        QTest::newRow("inner space") << "1 000" << nan << qint64(0);
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(qint64, value);
        const cParsedNumber n = parseInt32(text);
        QCOMPARE(int(n.status), status);
        // Only an Ok parse has its value compared.
        if (n.status == NumberStatus::Ok)
            QCOMPARE(n.value, value);
    }

    void sixteenBitRange() {
        // The 16-bit parser is checked on each side of its top, 32767 and 32768.
        QCOMPARE(int(parseInt16(QStringLiteral("32767")).status), int(NumberStatus::Ok));
        QCOMPARE(int(parseInt16(QStringLiteral("32768")).status), int(NumberStatus::OutOfRange));
    }

    void decimalTextIsPlain() {
        // The output has no grouping and an ASCII hyphen for the minus, so 1000 gives "1000", not
        // "1,000".
        QCOMPARE(decimalText(-350), QStringLiteral("-350"));
        QCOMPARE(decimalText(1000), QStringLiteral("1000"));
        QCOMPARE(decimalText(0), QStringLiteral("0"));
    }

    void centsText_data() {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        // The output always has two decimals, an ASCII minus and no grouping.
        QTest::newRow("zero") << 0ll << "0.00";
        QTest::newRow("under a credit") << 30ll << "0.30";
        // -5 cents gives "-0.05": the sign is kept even though the whole part is zero.
        QTest::newRow("negative") << -5ll << "-0.05";
        QTest::newRow("large") << 123405ll << "1234.05";
    }
    void centsText() {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(::centsText(cents), text);
    }

    // The statistics' dress: grouped, a true minus, a plus only when asked;
    // the most negative amount has a magnitude too.
    void creditsText_data() {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("signedText");
        QTest::addColumn<QString>("unsignedText");
        // Zero takes no plus sign, even when a sign is asked for.
        QTest::newRow("zero") << 0ll << "0.00 credits"
                              << "0.00 credits";
        QTest::newRow("gain") << 123405ll << "+1,234.05 credits"
                              << "1,234.05 credits";
        // Losses use U+2212 whether or not a sign is asked for; the flag only adds the plus to
        // gains.
        QTest::newRow("loss") << -5ll << "\u22120.05 credits"
                              << "\u22120.05 credits";
        // The smallest qint64 has no positive counterpart in qint64, so this row checks that its
        // magnitude is still printed in full.
        QTest::newRow("the bottom")
            << std::numeric_limits<qint64>::min() << "\u221292,233,720,368,547,758.08 credits"
            << "\u221292,233,720,368,547,758.08 credits";
    }
    void creditsText() {
        QFETCH(qint64, cents);
        QTEST(::creditsText(cents, true), "signedText");
        QTEST(::creditsText(cents, false), "unsignedText");
        // The same bottom value is checked through centsText, which uses the ASCII minus and no
        // grouping.
        if (cents == std::numeric_limits<qint64>::min())
            QCOMPARE(::centsText(cents), QStringLiteral("-92233720368547758.08"));
    }

    void everyKeyRoundTrips_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The balance is stored as text, here its most negative 32-bit value.
        QTest::newRow("balance") << QString(SettingsKeys::Balance) << "-2147483648";
        QTest::newRow("sound") << QString(SettingsKeys::SoundLevel) << "0";
        QTest::newRow("startup counter") << QString(SettingsKeys::StartupSound) << "35";
        QTest::newRow("quitting counter") << QString(SettingsKeys::QuittingSound) << "2";
    }
    void everyKeyRoundTrips() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QTemporaryDir dir;
        {
            // The first store lives in its own scope and is destroyed before the read, so the read
            // is made by a second store opened on the same folder.
            cSettingsStore store(dir.path());
            QVERIFY(
                store.writeSetting(SettingsKeys::Application, SettingsKeys::Section, key, value));
        }
        cSettingsStore reopened(dir.path());
        // The default "none" is not among the written values, so a key that is missing would fail
        // the comparison.
        QCOMPARE(reopened.readSetting(SettingsKeys::Application, SettingsKeys::Section, key,
                                      QStringLiteral("none")),
                 value);
    }

    void backslashKeysStayApart() {
        QTemporaryDir dir;
        cSettingsStore store(dir.path());
        const QString app = SettingsKeys::Application, section = SettingsKeys::Section;
        // A key ending in a backslash stays a key of its own: it is not found under the name
        // without the backslash, and it is found under its own name.
        QVERIFY(store.writeSetting(app, section, QStringLiteral("startup\\"), QStringLiteral("7")));
        QCOMPARE(store.readSetting(app, section, QStringLiteral("startup"), QStringLiteral("x")),
                 QStringLiteral("x"));
        QCOMPARE(store.readSetting(app, section, QStringLiteral("startup\\"), QStringLiteral("x")),
                 QStringLiteral("7"));
    }

    void missingValuesReadAsDefault() {
        QTemporaryDir dir;
        // The folder below the temporary one does not exist, and reading from it still returns the
        // default.
        cSettingsStore store(dir.path() + QStringLiteral("/not/yet"));
        QCOMPARE(store.readSetting(SettingsKeys::Application, SettingsKeys::Section,
                                   SettingsKeys::Balance, QStringLiteral("0")),
                 QStringLiteral("0"));
    }

    void fileIsPrivateToItsOwner() {
        QTemporaryDir dir;
        cSettingsStore store(dir.path());
        QVERIFY(store.writeSetting(SettingsKeys::Application, SettingsKeys::Section,
                                   SettingsKeys::Balance, QStringLiteral("5")));
        // filePath names the ini file for the application, and the test expects it to end with
        // this file name.
        const QString path = store.filePath(SettingsKeys::Application);
        QVERIFY(path.endsWith(QStringLiteral("Secondary Runtime Certificate.ini")));
        const auto others =
            QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        // No group or other read or write bit may be set on the written file.
        QCOMPARE(QFile::permissions(path) & others, QFile::Permissions());
    }

    void unwritableStoreReportsFailure() {
        QTemporaryDir dir;
        // A folder below a plain file cannot be created, even by root.
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        // The blocker becomes an existing regular file, so the store's folder would have to be
        // created inside a file.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        cSettingsStore store(blocker.fileName() + QStringLiteral("/config"));
        // The write must return false and leave a non-empty error string.
        QVERIFY(!store.writeSetting(SettingsKeys::Application, SettingsKeys::Section,
                                    SettingsKeys::Balance, QStringLiteral("5")));
        QVERIFY(!store.errorString().isEmpty());
    }
};

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(tst_NumbersSettings)
#include "tst_numbers_settings.moc"
