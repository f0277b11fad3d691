#include "HistoryFixture.h"
#include "stats/cBalancePlot.h"
#include "stats/cHistoryStats.h"

#include <QApplication>
#include <QTest>

namespace {
// Sixty hands of nothing at 100 a bet, every bet taken down as the coach
// advises: the balance falls 100 a hand, well inside a band that widens to
// about 8,000 credits either side, with the expectation near the start.
std::vector<cBalancePoint> fallingHistory() {
    cHistoryFixture f;
    for (int i = 0; i < 60; ++i)
        f.play({"2c", "7d", "Js", "4h", "9h"}, QStringLiteral("TT"), 100, false);
    return cHistoryStats::balanceSeries(f.entries(), cGameAnalysis::shared());
}

QRgb pixelAt(const QImage& image, QPointF at) {
    return image.pixel(at.toPoint());
}

QString colourText(QRgb c) {
    return QString::number(c, 16);
}
} // namespace

class tst_BalancePlot : public QObject {
    Q_OBJECT
private slots:
    void aFixedHistoryIsDrawnWhereItsValuesLie_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("window size") << QSize(760, 380);
        QTest::newRow("small") << QSize(420, 240);
        QTest::newRow("large") << QSize(1600, 900);
    }
    void aFixedHistoryIsDrawnWhereItsValuesLie() {
        QFETCH(QSize, size);
        const std::vector<cBalancePoint> points = fallingHistory();
        QCOMPARE(points.back().balance, -5000);
        cBalancePlot plot;
        plot.setPoints(points);
        const QImage image = plot.render(size);
        QCOMPARE(image.size(), size);

        // The balance line ends where the last balance lies.
        const QPointF end = plot.position(size, 60, -5000);
        QVERIFY(plot.plotArea(size).contains(end));
        QCOMPARE(colourText(pixelAt(image, end)), colourText(cBalancePlot::kBalanceColour));

        // Half-way up the upper half of the band, late on: only the band.
        const cBalancePoint& late = points[55];
        const QPointF inBand = plot.position(size, 55, late.expected + late.sigma);
        QCOMPARE(colourText(pixelAt(image, inBand)), colourText(cBalancePlot::kBandColour));
        // Early on the band is narrow, and far above it there is none.
        const cBalancePoint& early = points[3];
        const QPointF above = plot.position(size, 3, early.expected + 6 * early.sigma);
        QVERIFY(plot.plotArea(size).contains(above));
        QVERIFY(pixelAt(image, above) != cBalancePlot::kBandColour);
        // The expectation's own dashed grey line runs through the band's
        // middle: somewhere along a dash's length, a dark grey pixel.
        const QPoint middle = plot.position(size, 30, points[30].expected).toPoint();
        bool dashSeen = false;
        for (int dx = -6; dx <= 6; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const QRgb c = image.pixel(middle + QPoint(dx, dy));
                dashSeen = dashSeen || (qGray(c) < 170 && std::abs(qRed(c) - qBlue(c)) < 12);
            }
        }
        QVERIFY(dashSeen);
    }

    // Far more hands than pixels: each pixel column keeps its extremes, so a
    // single hand's spike still shows, and the end is still the end, in the
    // pixel column position() names, at every width (the plot area's width,
    // and so where a hand falls within its pixel, follows the fonts).
    void aLongHistoryKeepsItsSwings_data() {
        QTest::addColumn<QSize>("size");
        for (int width = 700; width <= 800; ++width)
            QTest::addRow("%d wide", width) << QSize(width, 380);
        QTest::newRow("small") << QSize(420, 240);
        QTest::newRow("large") << QSize(1600, 900);
        QTest::newRow("huge") << QSize(3001, 1200);
    }
    void aLongHistoryKeepsItsSwings() {
        QFETCH(QSize, size);
        std::vector<cBalancePoint> points;
        for (qint64 h = 0; h <= 50000; ++h) {
            cBalancePoint p;
            p.hand = h;
            p.balance = p.perfect = h == 25000 ? 9000 : 1000 - h / 100;
            p.expected = 1000;
            points.push_back(p);
        }
        cBalancePlot plot;
        plot.setPoints(points);
        const QImage image = plot.render(size);
        const QPointF spike = plot.position(size, 25000, 8900);
        QCOMPARE(colourText(pixelAt(image, spike)), colourText(cBalancePlot::kBalanceColour));
        QCOMPARE(colourText(pixelAt(image, plot.position(size, 50000, 500))),
                 colourText(cBalancePlot::kBalanceColour));
    }

    // However narrow the plot, every legend entry shows whole, none over
    // another or over the data: the band's key was cut off beside the
    // Statistics window's other plot.
    void theLegendShowsWholeAtEveryWidth_data() {
        QTest::addColumn<QSize>("size");
        for (const int width : {420, 440, 500, 600, 760, 1600})
            QTest::addRow("%d wide", width) << QSize(width, 380);
    }
    void theLegendShowsWholeAtEveryWidth() {
        QFETCH(QSize, size);
        cBalancePlot plot;
        plot.setPoints(fallingHistory());
        const std::vector<QRectF> places = plot.legendPlaces(size);
        QCOMPARE(places.size(), std::size_t(4));
        const QRectF picture(QPointF(0, 0), size);
        for (std::size_t i = 0; i < places.size(); ++i) {
            QVERIFY2(picture.contains(places[i]), qPrintable(QString::number(i)));
            QVERIFY(places[i].bottom() < plot.plotArea(size).top());
            for (std::size_t j = 0; j < i; ++j)
                QVERIFY(!places[i].intersects(places[j]));
        }
    }

    void withoutHandsItSaysSo() {
        cBalancePlot plot;
        const QSize size(500, 300);
        const QImage image = plot.render(size);
        const QRect middle = plot.plotArea(size).toRect().adjusted(100, 60, -100, -60);
        int dark = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        QVERIFY(dark > 20);
    }
};

QTEST_MAIN(tst_BalancePlot)
#include "tst_balance_plot.moc"
