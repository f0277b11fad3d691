// The table artwork as the game ships it: the compiled-in pictures, the pay
// tables printed on the felt, and the captions lined up with the controls.

#include "PictureComparison.h"
#include "cards/HandNames.h"
#include "pictures/PictureLoader.h"
#include "rules/cPayTable.h"
#include "tools/artwork/PayTableText.h"

#include <QImage>
#include <QtTest>
#include <algorithm>

#ifndef LIR_ARTWORK_DIR
#error "LIR_ARTWORK_DIR must name the folder the artwork is drawn into"
#endif

namespace {

// Twips as the main window lays out its controls; 15 twips make one pixel.
constexpr int pixels(int twips) {
    return twips / 15;
}

// Text on the felt: the felt has no blue at all, the captions are white.
bool isInk(QRgb pixel) {
    return qBlue(pixel) >= 64;
}

int linesNamed(const QList<PayTableText::Line>& lines, const QString& hand) {
    return int(std::count_if(lines.cbegin(), lines.cend(),
                             [&](const PayTableText::Line& line) { return line.hand == hand; }));
}

QString payOf(const QList<PayTableText::Line>& lines, const QString& hand) {
    for (const PayTableText::Line& line : lines) {
        if (line.hand == hand) {
            return line.pay;
        }
    }
    return {};
}

} // namespace

class tst_Artwork : public QObject {
    Q_OBJECT

private slots:
    void pictureIsCompiledIn_data();
    void pictureIsCompiledIn();
    void twiceSizeSiblingIsCompiledIn_data();
    void twiceSizeSiblingIsCompiledIn();
    void appIconIsDrawnAtEachThemeSize_data();
    void appIconIsDrawnAtEachThemeSize();
    void payTablesPrintWhatIsPaid_data();
    void payTablesPrintWhatIsPaid();
    void payTablesRunBestToWorst();
    void captionEndsJustLeftOfItsControl_data();
    void captionEndsJustLeftOfItsControl();
};

void tst_Artwork::pictureIsCompiledIn_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    QTest::newRow("table") << ":/artwork/table.png" << QSize(800, 516);
    QTest::newRow("bonus") << ":/artwork/bonus.png" << QSize(42, 15);
    QTest::newRow("fold") << ":/artwork/fold.png" << QSize(46, 17);
    QTest::newRow("win yellow") << ":/artwork/win_yellow.png" << QSize(45, 17);
    QTest::newRow("win orange") << ":/artwork/win_orange.png" << QSize(45, 17);
    QTest::newRow("win red") << ":/artwork/win_red.png" << QSize(45, 17);
    QTest::newRow("nothing banner") << ":/artwork/nothing_banner.png" << QSize(329, 56);
    QTest::newRow("icon") << ":/artwork/icon.png" << QSize(48, 48);
    QTest::newRow("about icon") << ":/artwork/icon_about.png" << QSize(48, 48);
    QTest::newRow("about logo") << ":/artwork/about_logo.png" << QSize(181, 195);
}

// The window draws every picture unscaled at a fixed place, with no
// transparency; the icons are plain 24-bit colour.
void tst_Artwork::pictureIsCompiledIn() {
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path + " is missing or unreadable"));
    QCOMPARE(image.size(), size);
    QVERIFY2(!image.hasAlphaChannel(), "the picture carries an alpha channel");
}

void tst_Artwork::twiceSizeSiblingIsCompiledIn_data() {
    pictureIsCompiledIn_data();
}

// Beside every picture, under the name the game's loader looks for, the same
// picture drawn at double size.
void tst_Artwork::twiceSizeSiblingIsCompiledIn() {
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const QImage once(path);
    const QImage twice(twiceSizePath(path));
    QVERIFY2(!twice.isNull(), qPrintable(twiceSizePath(path) + " is missing or unreadable"));
    QCOMPARE(twice.size(), size * 2);
    QVERIFY2(!twice.hasAlphaChannel(), "the picture carries an alpha channel");
    // Swapped pictures are 20 or more apart; the ones the build makes, 3 at most.
    const TwiceComparison comparison = compareTwice(once, twice);
    QVERIFY2(comparison.averageColour <= 6,
             qPrintable(QStringLiteral("the colours are %1 apart").arg(comparison.averageColour)));
    // Drawn afresh rather than enlarged: pixel doubling scores 0 here, the
    // pictures the build makes 14 or more.
    QVERIFY2(comparison.edgeDetail > 8,
             qPrintable(QStringLiteral("the edges differ from the enlarged 1x picture by only %1")
                            .arg(comparison.edgeDetail)));
}

void tst_Artwork::appIconIsDrawnAtEachThemeSize_data() {
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        QTest::addRow("%dx%d", size, size) << size;
}

// The icon the menus show, drawn afresh at each size of the icon theme: a
// black spade on blue, and at 48 pixels the windows' own icon.
void tst_Artwork::appIconIsDrawnAtEachThemeSize() {
    QFETCH(int, size);

    const QString path = QStringLiteral(LIR_ARTWORK_DIR "/hicolor/icon_%1.png").arg(size);
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path + " is missing or unreadable"));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY2(!icon.hasAlphaChannel(), "the icon carries an alpha channel");
    const QRgb spade = icon.pixel(size / 2, size / 2);
    QVERIFY2(qRed(spade) < 64 && qGreen(spade) < 64 && qBlue(spade) < 64, "no spade in the middle");
    const QRgb beside = icon.pixel(size / 10, size / 2);
    QVERIFY2(qBlue(beside) > qRed(beside) + 64, "no blue beside the spade");
    if (size == 48)
        QCOMPARE(icon, QImage(QStringLiteral(":/artwork/icon.png")));
}

void tst_Artwork::payTablesPrintWhatIsPaid_data() {
    QTest::addColumn<QString>("hand");
    QTest::addColumn<QString>("printed");

    for (const QLatin1StringView hand : HandNames::All) {
        // Players know the hand from the felt as "Two Pairs".
        const QString printed = hand == HandNames::TwoPair ? QStringLiteral("Two Pairs") : hand;
        QTest::newRow(hand.data()) << QString(hand) << printed;
    }
}

// Every figure on the felt is the one the settlement pays; a hand that wins
// nothing has no line, and the bonus table leaves out hands without a bonus.
void tst_Artwork::payTablesPrintWhatIsPaid() {
    QFETCH(QString, hand);
    QFETCH(QString, printed);

    qint16 bonus = -1;
    const qint32 perCredit = cPayTable::getPayout(hand, 1, bonus);
    const QList<PayTableText::Line> main = PayTableText::mainTable();
    const QList<PayTableText::Line> bonusTable = PayTableText::bonusTable();

    if (perCredit > 0) {
        QCOMPARE(linesNamed(main, printed), 1);
        QCOMPARE(payOf(main, printed), QStringLiteral("%1 to 1").arg(perCredit));
    } else {
        QCOMPARE(linesNamed(main, printed), 0);
    }
    if (bonus > 0) {
        QCOMPARE(linesNamed(bonusTable, printed), 1);
        QCOMPARE(payOf(bonusTable, printed), QString::number(bonus));
    } else {
        QCOMPARE(linesNamed(bonusTable, printed), 0);
    }
    if (printed != hand) { // the game's own name must not be printed as well
        QCOMPARE(linesNamed(main, hand), 0);
        QCOMPARE(linesNamed(bonusTable, hand), 0);
    }
}

// Both tables list the hands from the best down, as the hand names rank them.
void tst_Artwork::payTablesRunBestToWorst() {
    auto rankOf = [](const QString& printedHand) {
        for (qsizetype i = 0; i < qsizetype(HandNames::All.size()); ++i) {
            const QString printed = PayTableText::printedHandName(HandNames::All[i]);
            if (printed == printedHand) {
                return i;
            }
        }
        return qsizetype(-1);
    };
    for (const auto& table : {PayTableText::mainTable(), PayTableText::bonusTable()}) {
        QVERIFY(!table.isEmpty());
        qsizetype previous = -1;
        for (const PayTableText::Line& line : table) {
            const qsizetype rank = rankOf(line.hand);
            QVERIFY2(rank > previous, qPrintable(line.hand + " is out of order or unknown"));
            previous = rank;
        }
    }
}

void tst_Artwork::captionEndsJustLeftOfItsControl_data() {
    QTest::addColumn<int>("scale");     // device pixels per layout pixel
    QTest::addColumn<int>("top");       // first row of the caption's ink
    QTest::addColumn<int>("bottom");    // last row of its ink
    QTest::addColumn<int>("endsAt");    // its last column
    QTest::addColumn<int>("controlAt"); // first column it must not reach

    // In layout pixels; the double-size table must put its captions on the
    // same layout pixels, or the controls would sit beside the wrong words.
    for (const int scale : {1, 2}) {
        const auto row = [scale](const char* caption) -> QTestData& {
            return QTest::addRow("%s at %dx", caption, scale) << scale;
        };
        row("BET:") << 65 << 72 << 61 << pixels(1050);
        row("LAST WIN:") << 86 << 93 << 61 << pixels(1050);
        row("BALANCE:") << 107 << 114 << 61 << pixels(1050);
        row("INCREASE BET:") << 178 << 185 << 101 << pixels(1680);
        row("DECREASE BET:") << 213 << 220 << 101 << pixels(1680);
        row("PLAY $1 SIDE BET:") << 245 << 254 << 102 << pixels(1800);
        // Above the sound list rather than beside it: it ends where the list ends.
        row("PLAY SOUNDS:") << 407 << 414 << 136 << pixels(840 + 1215);
    }
}

void tst_Artwork::captionEndsJustLeftOfItsControl() {
    QFETCH(int, scale);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, endsAt);
    QFETCH(int, controlAt);

    const QString path = QStringLiteral(":/artwork/table.png");
    const QImage table(scale == 1 ? path : twiceSizePath(path));
    QVERIFY(!table.isNull());
    QCOMPARE(table.width(), 800 * scale);
    // From here on in device pixels: a layout pixel's first and last.
    top *= scale;
    bottom = (bottom + 1) * scale - 1;
    endsAt = (endsAt + 1) * scale - 1;
    controlAt *= scale;

    // Look a little beyond the caption on every side, so that ink spilling
    // towards or under the control is seen too.
    const QRect search(QPoint(0, top - 4 * scale),
                       QPoint(controlAt + 40 * scale, bottom + 4 * scale));
    QRect ink;
    for (int y = search.top(); y <= search.bottom(); ++y) {
        for (int x = search.left(); x <= search.right(); ++x) {
            if (isInk(table.pixel(x, y))) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY2(!ink.isEmpty(), "no caption found");
    QVERIFY2(ink.right() < controlAt, "the caption runs into its control");
    // Within a layout pixel; at a larger scale hinting may make the capitals
    // a device row short (see the artwork's capFont).
    QVERIFY2(ink.right() >= endsAt - scale && ink.right() <= endsAt,
             qPrintable(QStringLiteral("the caption ends at x %1").arg(ink.right())));
    QVERIFY2(
        ink.top() >= top - scale && ink.bottom() <= bottom + scale &&
            ink.height() >= bottom - top - (scale - 1),
        qPrintable(
            QStringLiteral("the caption fills rows %1 to %2").arg(ink.top()).arg(ink.bottom())));
}

QTEST_MAIN(tst_Artwork)
#include "tst_artwork.moc"
