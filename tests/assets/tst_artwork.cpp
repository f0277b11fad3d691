// The table artwork as the game ships it: the compiled-in pictures, the pay
// tables printed on the felt, and the captions lined up with the controls.

#include "cards/HandNames.h"
#include "cards/cPayTable.h"
#include "tools/artwork/PayTableText.h"

#include <QImage>
#include <QtTest>
#include <algorithm>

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
    QTest::addColumn<int>("top");       // first row of the caption's ink
    QTest::addColumn<int>("bottom");    // last row of its ink
    QTest::addColumn<int>("endsAt");    // its last column
    QTest::addColumn<int>("controlAt"); // first column it must not reach

    QTest::newRow("BET:") << 65 << 72 << 61 << pixels(1050);
    QTest::newRow("LAST WIN:") << 86 << 93 << 61 << pixels(1050);
    QTest::newRow("BALANCE:") << 107 << 114 << 61 << pixels(1050);
    QTest::newRow("INCREASE BET:") << 178 << 185 << 101 << pixels(1680);
    QTest::newRow("DECREASE BET:") << 213 << 220 << 101 << pixels(1680);
    QTest::newRow("PLAY $1 SIDE BET:") << 245 << 254 << 102 << pixels(1800);
    // Above the sound list rather than beside it: it ends where the list ends.
    QTest::newRow("PLAY SOUNDS:") << 407 << 414 << 136 << pixels(840 + 1215);
}

void tst_Artwork::captionEndsJustLeftOfItsControl() {
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, endsAt);
    QFETCH(int, controlAt);

    const QImage table(QStringLiteral(":/artwork/table.png"));
    QVERIFY(!table.isNull());

    // Look a little beyond the caption on every side, so that ink spilling
    // towards or under the control is seen too.
    const QRect search(QPoint(0, top - 4), QPoint(controlAt + 40, bottom + 4));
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
    QVERIFY2(ink.right() >= endsAt - 1 && ink.right() <= endsAt,
             qPrintable(QStringLiteral("the caption ends at x %1").arg(ink.right())));
    QVERIFY2(
        ink.top() >= top - 1 && ink.bottom() <= bottom + 1 && ink.height() >= bottom - top,
        qPrintable(
            QStringLiteral("the caption fills rows %1 to %2").arg(ink.top()).arg(ink.bottom())));
}

QTEST_MAIN(tst_Artwork)
#include "tst_artwork.moc"
