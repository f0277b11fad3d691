/*
 * Tests for cWindowPlaces. They cover how a stored window rectangle is parsed from four
 * space-separated integers, and that parse and text round-trip. They check that named places are
 * written into the group [windows] of the game's application settings file and read back by a
 * fresh instance. They also check that an unparseable stored value is treated as no place, and
 * that a write failure is reported. Each test uses its own QTemporaryDir, so no settings carry
 * over between tests.
 */
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "coach/cCoachSettings.h"
#include "files/GameSettingsFile.h"
#include "files/cWindowPlaces.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_WindowPlaces : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<QString>("text");
        // A null QRect in this column means parse must refuse the text, so every accepted row
        // needs a non-null rectangle to stay distinguishable.
        QTest::addColumn<QRect>("place"); // null: refused
        QTest::newRow("plain") << "10 20 640 480" << QRect(10, 20, 640, 480);
        // A negative origin is accepted: the window may sit on a screen left of or above the first
        // one.
        QTest::newRow("left of the first screen")
            << "-1200 -5 300 200" << QRect(-1200, -5, 300, 200);
        QTest::newRow("spaces around") << "  1 2 3 4 " << QRect(1, 2, 3, 4);
        // Only width and height are checked for being positive; zero or negative size is refused.
        QTest::newRow("empty size") << "1 2 0 4" << QRect();
        QTest::newRow("negative size") << "1 2 -3 4" << QRect();
        QTest::newRow("three numbers") << "1 2 3" << QRect();
        QTest::newRow("commas") << "1,2,3,4" << QRect();
        // The origin and height are ordinary, so the refusal comes from the width of 3000000
        // alone.
        QTest::newRow("beyond any desktop") << "1 2 3000000 4" << QRect();
        QTest::newRow("words") << "left top" << QRect();
        QTest::newRow("nothing") << "" << QRect();
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(QRect, place);
        const std::optional<QRect> parsed = cWindowPlaces::parse(text);
        // parse must return a value exactly when the row expects a non-null rectangle.
        QCOMPARE(parsed.has_value(), !place.isNull());
        if (parsed) {
            QCOMPARE(*parsed, place);
            // text() must produce something parse reads back to the same rectangle, e.g. "  1 2 3
            // 4 " gives QRect(1, 2, 3, 4), whose text parses to QRect(1, 2, 3, 4) again.
            QCOMPARE(cWindowPlaces::parse(cWindowPlaces::text(*parsed)), parsed);
        }
    }

    // Kept in the coach's file, group [windows], beside the coach's own
    // settings; the table's settings file is never made or touched.
    void placesAreKeptInTheGamesOwnFile() {
        QTemporaryDir dir;
        cCoachSettings coach(dir.path());
        coach.setMode(cCoachSettings::Mode::Always);
        QVERIFY(coach.save());
        {
            // Kept in an inner scope so this instance is gone before `again` reads, proving the
            // places come from disk rather than memory.
            cWindowPlaces places(dir.path());
            QVERIFY(!places.place(QStringLiteral("statistics")));
            QVERIFY(places.setPlace(QStringLiteral("statistics"), QRect(5, 6, 700, 500)));
            QVERIFY(places.setPlace(QStringLiteral("review"), QRect(-40, 0, 300, 200)));
            // Setting the same name again replaces the earlier rectangle.
            QVERIFY(places.setPlace(QStringLiteral("statistics"), QRect(7, 8, 710, 510)));
            QCOMPARE(places.place(QStringLiteral("statistics")), QRect(7, 8, 710, 510));
        }
        const cWindowPlaces again(dir.path());
        QCOMPARE(again.place(QStringLiteral("statistics")), QRect(7, 8, 710, 510));
        QCOMPARE(again.place(QStringLiteral("review")), QRect(-40, 0, 300, 200));
        // A name never set gives nothing, even though the file holds other groups.
        QVERIFY(!again.place(QStringLiteral("coach")));
        cSettingsStore store(dir.path());
        // Reads the raw stored text, showing the on-disk form is "x y width height" with a
        // negative left kept as is.
        QCOMPARE(store.readSetting(GameSettingsFile::kApplication, cWindowPlaces::kGroup,
                                   QStringLiteral("review"), {}),
                 QStringLiteral("-40 0 300 200"));
        coach.load();
        QCOMPARE(coach.mode(), cCoachSettings::Mode::Always);
        QVERIFY(!QFile::exists(store.filePath(SettingsKeys::Application)));
    }

    // A garbled place is no place: the window opens beside the table instead.
    void aGarbledPlaceIsIgnored() {
        QTemporaryDir dir;
        cSettingsStore store(dir.path());
        // Written straight through the store, bypassing setPlace, so only parse's refusal of a
        // zero size is under test.
        QVERIFY(store.writeSetting(GameSettingsFile::kApplication, cWindowPlaces::kGroup,
                                   QStringLiteral("coach"), QStringLiteral("10 10 0 0")));
        QVERIFY(!cWindowPlaces(dir.path()).place(QStringLiteral("coach")));
    }

    void aFileThatCannotBeWrittenIsSaidSo() {
        QTemporaryDir dir;
        // A regular file stands where the settings folder should be, so any write beneath it
        // fails.
        const QString blocked = dir.filePath(QStringLiteral("a file, not a folder"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        cWindowPlaces places(blocked);
        QVERIFY(!places.setPlace(QStringLiteral("coach"), QRect(1, 2, 3, 4)));
        // A failed write must leave a non-empty errorString for the caller to show.
        QVERIFY(!places.errorString().isEmpty());
        // The refused place is not kept in memory either.
        QVERIFY(!places.place(QStringLiteral("coach")));
    }
};

// No QApplication is created; nothing here needs one.
QTEST_APPLESS_MAIN(tst_WindowPlaces)
#include "tst_window_places.moc"
