/*
 * Tests for cZoom. It steps through a fixed list of zoom percents, clamping at both ends, and
 * picks the largest step whose scaled table fits an available screen area. It also computes a
 * continuous factor for a resized window and accepts a stored zoom only when it is exactly one of
 * the steps, stored under [view] zoom. The rows imply a table of 800x516 pixels at 100 %:
 * tableSize(1.5) gives 1200x774, and every fitting case below follows from dividing by those two
 * sizes.
 */
#include "bankroll/cSettingsStore.h"
#include "view/cZoom.h"

#include <QTemporaryDir>
#include <QTest>

class tst_Zoom : public QObject {
    Q_OBJECT

private slots:
    void stepsStopAtTheEnds_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("up");
        QTest::addColumn<int>("down");
        // 100 is the bottom step, so stepping down stays at 100.
        QTest::newRow("smallest") << 100 << 125 << 100;
        // A percent between steps moves to the neighbouring step on each side: 160 goes up to 175
        // and down to 150.
        QTest::newRow("between steps") << 160 << 175 << 150;
        QTest::newRow("on a step") << 200 << 250 << 175;
        QTest::newRow("largest") << 400 << 400 << 300;
        // A percent below the list is clamped: 80 goes up to 100 and down also to 100.
        QTest::newRow("below the smallest") << 80 << 100 << 100;
    }
    void stepsStopAtTheEnds() {
        QFETCH(int, percent);
        QFETCH(int, up);
        QFETCH(int, down);
        QCOMPARE(cZoom::stepUp(percent), up);
        QCOMPARE(cZoom::stepDown(percent), down);
    }

    void theLargestStepThatFitsTheScreen_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<int>("percent");
        // Width allows 1024/800 = 1.28 and height allows 700/516 ≈ 1.36, so the limit is 1.28 and
        // the largest step under it is 125.
        QTest::newRow("1024x768 with a panel and a menu") << QSize(1024, 700) << 125;
        QTest::newRow("1920x1080 with a panel and a menu") << QSize(1920, 1032) << 200;
        // 200 % needs 516 × 2 = 1032 rows; 1031 falls one short, so the answer drops to 175.
        QTest::newRow("one pixel short of 200 %") << QSize(1600, 1031) << 175;
        QTest::newRow("3840x2160") << QSize(3840, 2100) << 400;
        // Even when the area is smaller than the table at 100 %, the answer never goes below the
        // smallest step.
        QTest::newRow("smaller than the table") << QSize(640, 480) << 100;
    }
    void theLargestStepThatFitsTheScreen() {
        QFETCH(QSize, available);
        QFETCH(int, percent);
        QCOMPARE(cZoom::largestFitting(available), percent);
    }

    void aResizedWindowFitsTheTableInBothDirections() {
        QCOMPARE(cZoom::fittingFactor(QSize(1600, 1032)), 2.0);
        QCOMPARE(cZoom::fittingFactor(QSize(1600, 2000)), 2.0); // width decides
        // 4000/800 = 5 but 774/516 = 1.5, and the smaller ratio is used.
        QCOMPARE(cZoom::fittingFactor(QSize(4000, 774)), 1.5);  // height decides
        // 10/800 would shrink the table to almost nothing; the factor is held at 0.5 instead.
        QCOMPARE(cZoom::fittingFactor(QSize(10, 10)), 0.5);     // never to nothing
        QCOMPARE(cZoom::tableSize(1.5), QSize(1200, 774));
    }

    void onlyAStoredStepIsUsed_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("percent");
        QTest::newRow("none") << QByteArray() << 100;
        QTest::newRow("a step") << QByteArray("[view]\nzoom=150\n") << 150;
        // Spaces around the number are trimmed before it is checked.
        QTest::newRow("spaces") << QByteArray("[view]\nzoom= 200 \n") << 200;
        // 137 is a valid number but not one of the steps, so the default 100 is used.
        QTest::newRow("not a step") << QByteArray("[view]\nzoom=137\n") << 100;
        QTest::newRow("not a number") << QByteArray("[view]\nzoom=big\n") << 100;
        // The key counts only under group view.
        QTest::newRow("another group") << QByteArray("[coach]\nzoom=150\n") << 100;
    }
    void onlyAStoredStepIsUsed() {
        QFETCH(QByteArray, file);
        QFETCH(int, percent);
        // cStoredSettings is built from raw file bytes, so no disk is involved.
        QCOMPARE(cZoom::storedPercent(cStoredSettings(file)), percent);
    }

    void theStepIsStoredBesideTheOtherSettings() {
        QTemporaryDir folder;
        cSettingsStore store(folder.path());
        QVERIFY(store.writeSetting(QStringLiteral("vorlax-let-it-ride"), QStringLiteral("coach"),
                                   QStringLiteral("mode"), QStringLiteral("always")));
        QVERIFY(cZoom::store(store, 175));
        const cStoredSettings stored = store.readSettings(QStringLiteral("vorlax-let-it-ride"));
        QCOMPARE(cZoom::storedPercent(stored), 175);
        QCOMPARE(stored.value(QStringLiteral("coach"), QStringLiteral("mode"), {}),
                 QStringLiteral("always"));
    }
};

// A QCoreApplication is enough here; no widgets are made.
QTEST_GUILESS_MAIN(tst_Zoom)
#include "tst_zoom.moc"
