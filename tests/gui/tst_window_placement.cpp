/*
 * Checks placeBesideTable on fixed screen layouts. Each row gives the table frame, the part of it
 * to keep clear, the window's preferred and minimum sizes, the available area and the exact
 * rectangle expected. Every result must also lie inside the available area.
 */
#include "windows/WindowPlacement.h"

#include <QTest>

// Frames are those of a table of 800x516 inside a 1-pixel border and a
// 30-pixel title bar; the playing part is its cards and decision buttons.
class tst_WindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void placement_data() {
        QTest::addColumn<QRect>("table");
        QTest::addColumn<QRect>("keepClear");
        QTest::addColumn<QSize>("preferred");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        // Each area is a full screen minus a strip at the bottom: 1080 − 40 and 768 − 28.
        const QRect hd(0, 0, 1920, 1040); // 1920x1080 less a panel
        const QRect xga(0, 0, 1024, 740); // 1024x768 less a panel
        // x 810 leaves an 8-pixel gap after the table's right edge at 802.
        QTest::newRow("1920x1080, table at the left: whole, to its right")
            << QRect(0, 0, 802, 547) << QRect(49, 87, 483, 393) << QSize(900, 520)
            << QSize(300, 200) << hd << QRect(810, 0, 900, 520);
        // x 210 is 1118 − 8 − 900: the same 8-pixel gap, this time to the left.
        QTest::newRow("1920x1080, table at the right: whole, to its left")
            << QRect(1118, 0, 802, 547) << QRect(1167, 87, 483, 393) << QSize(900, 520)
            << QSize(300, 200) << hd << QRect(210, 0, 900, 520);
        // y 85 is 493 − 8 − 400, so the window ends 8 pixels above the table.
        QTest::newRow("1920x1080, table low: whole, above it")
            << QRect(560, 493, 802, 547) << QRect(609, 580, 483, 393) << QSize(900, 400)
            << QSize(300, 200) << hd << QRect(560, 85, 900, 400);
        // x 1100 is 8 past the cards' right edge at 609 + 483, overlapping the table frame; y 240
        // is 1040 − 800, which keeps the tall window on screen.
        QTest::newRow("1920x1080, table centred: whole, right of the cards")
            << QRect(560, 266, 802, 547) << QRect(609, 352, 483, 393) << QSize(700, 800)
            << QSize(300, 200) << hd << QRect(1100, 240, 700, 800);
        // The 982-wide window is cut to 1920 − 1100 = 820, which is still above the 300 minimum.
        QTest::newRow("1920x1080, table centred: the largest room, shrunk")
            << QRect(560, 266, 802, 547) << QRect(609, 352, 483, 393) << QSize(982, 520)
            << QSize(300, 200) << hd << QRect(1100, 266, 820, 520);
        // x 651 is 160 + 483 + 8; the width is cut to 1024 − 651 = 373.
        QTest::newRow("1024x768, table centred: shrunk right of the cards")
            << QRect(111, 110, 802, 547) << QRect(160, 197, 483, 393) << QSize(900, 520)
            << QSize(300, 200) << xga << QRect(651, 110, 373, 520);
        // Nothing fits beside the table, so the window is clamped: x 42 is 1024 − 982, and the
        // height of 791 is cut to 740.
        QTest::newRow("1024x768, no room anywhere: the whole screen at most")
            << QRect(111, 110, 802, 547) << QRect(160, 197, 483, 393) << QSize(982, 791)
            << QSize(700, 560) << xga << QRect(42, 0, 982, 740);
        // y 555 is the table bottom (547) plus 8; 555 + 180 = 735 still fits within 740.
        QTest::newRow("1024x768, table at the top: below it")
            << QRect(0, 0, 802, 547) << QRect(49, 87, 483, 393) << QSize(600, 180)
            << QSize(300, 150) << xga << QRect(0, 555, 600, 180);
    }
    void placement() {
        QFETCH(QRect, table);
        QFETCH(QRect, keepClear);
        QFETCH(QSize, preferred);
        QFETCH(QSize, minimum);
        QFETCH(QRect, available);
        const QRect placed = placeBesideTable(table, keepClear, preferred, minimum, available);
        QTEST(placed, "expected");
        QVERIFY(available.contains(placed));
    }
};

QTEST_APPLESS_MAIN(tst_WindowPlacement)
#include "tst_window_placement.moc"
