/*
 * Draws the balance plot with QPainter at any size, so the widget's paint event and render() take
 * the same path through paint(). scale() works out the data area, the value range and the grid
 * steps from the points and the font each time it is called. paint() uses that scale to draw the
 * grid, then the band, the expected, perfect and balance lines thinned by trace(), then the axes,
 * labels and legend. The points come from the owned vector or from the digest, read afresh at each
 * call through shown(), so setPoints only changes the source and asks for a repaint. The legend's
 * rows come from layoutLegend both when scale() reserves the top margin and when they are drawn,
 * so the two always agree.
 */
#include "cBalancePlot.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace {
constexpr QRgb kGridColour = 0xFFEAEAEA;
constexpr QRgb kAxisColour = 0xFF505050;
constexpr QRgb kTextColour = 0xFF202020;
// Pixels between labels, legend entries, titles and the plot's edges, used throughout the layout.
constexpr double kGap = 6;

// 1, 2 or 5 times a power of ten, at least one credit or one hand.
double niceStep(double rough) {
    // The negated test also sends NaN to 1, along with any rough step of one or less, such as the
    // zero range of a single hand.
    if (!(rough > 1))
        return 1;
    // The largest power of ten not above rough: for 37 it is 10, and 1×10 and 2×10 fall short, so
    // 5×10 = 50 is chosen.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= rough)
            return m * power;
    // Reached when rough is above five times its power, e.g. 73 gives 100.
    return 10 * power;
}

QString numberText(double value) {
    // An English locale groups thousands the same way on every system: 12345.6 rounds to 12346 and
    // reads "12,346".
    return QLocale(QLocale::English).toString(qint64(std::llround(value)));
}

// One line at pixel resolution: a point per value while there are few, and
// past two values a pixel column, each column's first, lowest, highest and
// last value in that order, so that no swing is lost. A column gathers the
// values whose x rounds to it and is drawn on that whole x: a line two
// pixels wide there covers both pixels beside it, so the pixel a value's
// rounded position names is always drawn, wherever within it the value lies.
template <typename Map, typename Value>
QPolygonF trace(const cBalancePoints& points, double width, Map map, Value value) {
    QPolygonF out;
    // Up to two points per pixel of width are drawn as they are: 500 points over 300 pixels are
    // plotted whole, 700 are thinned.
    if (double(points.size()) <= 2 * width) {
        out.reserve(qsizetype(points.size()));
        points.forEach([&](const cBalancePoint& p) { out << map(double(p.hand), value(p)); });
        return out;
    }
    // LONG_MIN stands for no column yet, so the first flush adds nothing.
    long column = LONG_MIN;
    double x = 0, first = 0, low = 0, high = 0, last = 0;
    auto flush = [&] {
        if (column != LONG_MIN)
            out << QPointF(x, first) << QPointF(x, low) << QPointF(x, high) << QPointF(x, last);
    };
    points.forEach([&](const cBalancePoint& p) {
        const QPointF q = map(double(p.hand), value(p));
        // Points whose rounded x is the same pixel column collapse into one group of four.
        const long c = std::lround(q.x());
        if (c != column) {
            flush();
            column = c;
            x = double(c);
            // A new column starts with all four values at this point's y.
            first = low = high = last = q.y();
        } else {
            // These are pixel ys, so low is the smallest y (the largest value on screen); the four
            // still span the column's whole swing.
            low = std::min(low, q.y());
            high = std::max(high, q.y());
            last = q.y();
        }
    });
    // The last column is only held until now, so it needs this final flush.
    flush();
    return out;
}
struct cLegendEntry {
    QString text;
    QRgb colour;
    int kind; // 0 line, 1 dashed line, 2 area
};

// Built once, on the first call. paint() pairs entry k with place k from layoutLegend, so the
// order here is the order of both.
const std::array<cLegendEntry, 4>& legendEntries() {
    static const std::array<cLegendEntry, 4> entries{
        {{QStringLiteral("Balance"), cBalancePlot::kBalanceColour, 0},
         {QStringLiteral("Perfect play, same cards"), cBalancePlot::kPerfectColour, 0},
         {QStringLiteral("Expected"), cBalancePlot::kExpectedColour, 1},
         {QStringLiteral("\u00B1%1\u03C3").arg(cBalancePoint::kBandSigmas),
          cBalancePlot::kBandColour, 2}}};
    return entries;
}

constexpr double kSwatchWidth = 22;

// Each legend entry's place, its swatch and text, in rows from `left`: an
// entry that would pass `right` starts a new row, so a narrow plot shows
// every entry whole.
std::vector<QRectF> layoutLegend(const QFontMetricsF& fm, double left, double right) {
    std::vector<QRectF> places;
    double x = left;
    double y = kGap;
    for (const cLegendEntry& e : legendEntries()) {
        // Swatch, gap and text, with two pixels of slack; the step to the next entry takes those
        // two back and adds three gaps.
        const double width = kSwatchWidth + kGap + fm.horizontalAdvance(e.text) + 2;
        // x > left keeps at least one entry on every row, even one wider than the space left.
        if (x > left && x + width > right) {
            x = left;
            y += fm.height() + kGap;
        }
        places.emplace_back(x, y, width, fm.height());
        x += width - 2 + 3 * kGap;
    }
    return places;
}
} // namespace

// Expanding both ways so the plot takes any spare room its layout offers.
cBalancePlot::cBalancePlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("balancePlot"));
    setAccessibleName(QStringLiteral("Balance hand by hand"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void cBalancePlot::setPoints(std::vector<cBalancePoint> points) {
    // Owning points drops the digest, so shown() reads m_own from here on.
    m_own = std::move(points);
    m_digest = nullptr;
    update();
}

void cBalancePlot::setPoints(const cHistoryDigest& digest) {
    // The owned points are let go so that only the digest's are kept.
    m_own = {};
    m_digest = &digest;
    update();
}

cBalancePoints cBalancePlot::shown() const {
    return m_digest ? m_digest->balanceView() : cBalancePoints{m_own, {}};
}

std::vector<cBalancePoint> cBalancePlot::points() const {
    return shown().toVector();
}

QPointF cBalancePlot::cScale::map(double hand, double credits) const {
    // Hand 0 lands on the area's left edge and handMax on its right; credits run from low at the
    // bottom to high at the top. With left 60, width 600 and handMax 200, hand 50 lands at x = 60
    // + 0.25 × 600 = 210.
    return {area.left() + hand / handMax * area.width(),
            area.bottom() - (credits - low) / (high - low) * area.height()};
}

cBalancePlot::cScale cBalancePlot::scale(QSize size) const {
    const QFontMetricsF fm(font());
    cScale s;
    double low = 0, high = 0;
    const cBalancePoints points = shown();
    // With no points the range is 0 to 1000 and handMax stays 1, so the empty plot still has a
    // grid.
    if (points.empty()) {
        high = 1000;
    } else {
        // The range starts at the first balance and widens to take in every balance, perfect value
        // and band edge.
        low = high = double(points.front().balance);
        points.forEach([&](const cBalancePoint& p) {
            low = std::min({low, double(p.balance), double(p.perfect), p.bandLow()});
            high = std::max({high, double(p.balance), double(p.perfect), p.bandHigh()});
        });
        // The last point's hand sets the right edge; at least 1 so map() never divides by zero.
        s.handMax = std::max<double>(1, double(points.back().hand));
    }
    // Five percent of the range is padded on each side, at least one credit, so a flat series
    // still has height: 900 to 1100 becomes 890 to 1110.
    const double pad = std::max(1.0, (high - low) * 0.05);
    low -= pad;
    high += pad;

    // The legend's rows, laid out across the whole width.
    const double top = layoutLegend(fm, kGap, size.width() - kGap).back().bottom() + kGap;
    const double bottom = 2 * fm.height() + 3 * kGap; // tick labels and "Hands"
    const double height = std::max(1.0, size.height() - top - bottom);
    // Roughly one grid line per 45 pixels, with at least two steps: a range of 220 over 225 pixels
    // gives 220 / 5 = 44, and niceStep makes it 50.
    s.yStep = niceStep((high - low) / std::max(2.0, height / 45));
    // The range is rounded outward to whole steps, so with step 50, 890 to 1110 becomes 850 to
    // 1150.
    s.low = std::floor(low / s.yStep) * s.yStep;
    s.high = std::ceil(high / s.yStep) * s.yStep;
    double labelWidth = 0;
    // The half step of slack keeps the top line when adding up steps drifts in floating point;
    // paint() runs the same loop.
    for (double v = s.low; v <= s.high + s.yStep / 2; v += s.yStep)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(numberText(v)));
    // Room for the rotated "Credits" title, one font height, plus the widest tick label.
    const double left = fm.height() + labelWidth + 3 * kGap; // "Credits" and tick labels
    // Half the widest x label, since x labels are centred on their ticks and the last one sits on
    // the area's right edge.
    const double right = fm.horizontalAdvance(numberText(s.handMax)) / 2 + 2 * kGap;
    s.area = QRectF(left, top, std::max(1.0, size.width() - left - right), height);
    // Roughly one x grid line per 90 pixels.
    s.xStep = niceStep(s.handMax / std::max(2.0, s.area.width() / 90));
    return s;
}

std::vector<QRectF> cBalancePlot::legendPlaces(QSize size) const {
    // Without a known data edge, the scale is worked out to find it.
    return legendPlaces(size, scale(size).area.left());
}

std::vector<QRectF> cBalancePlot::legendPlaces(QSize size, double dataLeft) const {
    const QFontMetricsF fm(font());
    const double right = size.width() - kGap;
    std::vector<QRectF> places = layoutLegend(fm, kGap, right);
    // One row starts over the data, or as near it as the width allows.
    if (places.front().top() == places.back().top()) {
        // The row moves right to start at dataLeft, but never so far that it passes right. With
        // dataLeft 80, the row ending at 500 and right at 754, the shift is min(80, 254) − 6 = 74,
        // and the row starts at 80.
        const double shift =
            std::max(0.0, std::min(dataLeft, right - places.back().right()) - kGap);
        for (QRectF& place : places)
            place.translate(shift, 0);
    }
    return places;
}

QRectF cBalancePlot::plotArea(QSize size) const {
    return scale(size).area;
}

QPointF cBalancePlot::position(QSize size, double hand, double credits) const {
    return scale(size).map(hand, credits);
}

QImage cBalancePlot::render(QSize size) const {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // paint() fills the whole image with kBackground first, so none of the fresh image's pixels
    // are left as they were.
    paint(painter, size);
    // Painting is ended before the image is handed back.
    painter.end();
    return image;
}

void cBalancePlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, size());
}

void cBalancePlot::paint(QPainter& painter, QSize size) const {
    painter.setFont(font());
    // Filled before antialiasing is turned on, so the background covers whole pixels.
    painter.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgb(kBackground));
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF fm(font());
    const cScale s = scale(size);
    const QRectF area = s.area;
    auto map = [&s](double hand, double credits) { return s.map(hand, credits); };

    // Grid and tick labels.
    painter.setPen(QPen(QColor::fromRgb(kGridColour), 1));
    QList<QPair<double, QString>> yTicks, xTicks;
    for (double v = s.low; v <= s.high + s.yStep / 2; v += s.yStep) {
        // Rounded to a pixel and moved half a pixel, so a one-pixel line covers one row instead of
        // blurring over two.
        const double y = std::round(map(0, v).y()) + 0.5;
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        yTicks.append({y, numberText(v)});
    }
    for (double h = 0; h <= s.handMax + s.xStep / 2; h += s.xStep) {
        const double x = std::round(map(h, 0).x()) + 0.5;
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        xTicks.append({x, numberText(h)});
    }

    const cBalancePoints points = shown();
    if (points.empty()) {
        painter.setPen(QColor::fromRgb(kTextColour));
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("No hands recorded yet"));
    } else {
        painter.save();
        // Clipped one pixel beyond the area, so lines on its edges show whole but nothing spills
        // onto the labels.
        painter.setClipRect(area.adjusted(-1, -1, 1, 1));
        const double width = area.width();
        const QPolygonF upper =
            trace(points, width, map, [](const cBalancePoint& p) { return p.bandHigh(); });
        const QPolygonF lower =
            trace(points, width, map, [](const cBalancePoint& p) { return p.bandLow(); });
        // The band's outline runs along the upper trace left to right, then back along the lower
        // trace, closing the shape; WindingFill still fills the parts where the outline crosses
        // itself.
        QPolygonF band = upper;
        for (auto it = lower.crbegin(); it != lower.crend(); ++it)
            band << *it;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(kBandColour));
        painter.drawPolygon(band, Qt::WindingFill);
        painter.setBrush(Qt::NoBrush);

        // Drawn in the order band, expected, perfect, balance, so the balance line lies on top.
        QPen expected(QColor::fromRgb(kExpectedColour), 1.5, Qt::DashLine);
        painter.setPen(expected);
        painter.drawPolyline(
            trace(points, width, map, [](const cBalancePoint& p) { return p.expected; }));
        painter.setPen(QPen(QColor::fromRgb(kPerfectColour), 1.5));
        painter.drawPolyline(
            trace(points, width, map, [](const cBalancePoint& p) { return double(p.perfect); }));
        painter.setPen(QPen(QColor::fromRgb(kBalanceColour), 2));
        painter.drawPolyline(
            trace(points, width, map, [](const cBalancePoint& p) { return double(p.balance); }));
        // The balance now, where the eye looks first.
        const cBalancePoint& end = points.back();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(kBalanceColour));
        painter.drawEllipse(map(double(end.hand), double(end.balance)), 4, 4);
        // Drops the clip, so the axes and labels can be drawn outside the area.
        painter.restore();
    }

    // Axes, tick labels and titles.
    painter.setPen(QPen(QColor::fromRgb(kAxisColour), 1));
    painter.setBrush(Qt::NoBrush);
    // The axes come after the data, so they lie over its edges.
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.setPen(QColor::fromRgb(kTextColour));
    // Each y label is right-aligned in the margin and centred on its grid line.
    for (const auto& [y, text] : yTicks)
        painter.drawText(QRectF(0, y - fm.height() / 2, area.left() - kGap, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, text);
    // Each x label is centred in a 120-pixel box under its tick.
    for (const auto& [x, text] : xTicks)
        painter.drawText(QRectF(x - 60, area.bottom() + kGap / 2, 120, fm.height()),
                         Qt::AlignHCenter | Qt::AlignTop, text);
    painter.drawText(
        QRectF(area.left(), area.bottom() + fm.height() + kGap, area.width(), fm.height() + kGap),
        Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Hands"));
    painter.save();
    // Turned a quarter left about a point at the left edge, level with the area's middle, so
    // "Credits" reads from bottom to top, centred on the area.
    painter.translate(kGap / 2, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, 0, area.height(), fm.height()), Qt::AlignCenter,
                     QStringLiteral("Credits"));
    painter.restore();

    // The legend, above the data so that it never hides any.
    // Placed from the scale already worked out: working it out again would
    // read every point once more.
    const std::vector<QRectF> places = legendPlaces(size, area.left());
    for (std::size_t k = 0; k < places.size(); ++k) {
        const cLegendEntry& e = legendEntries()[k];
        const QRectF& place = places[k];
        const double y = place.center().y();
        const QRectF swatch(place.left(), y - 5, kSwatchWidth, 10);
        // Kind 2, the band, gets a filled swatch; the lines get a two-pixel stroke through the
        // swatch's middle, dashed for kind 1.
        if (e.kind == 2) {
            painter.fillRect(swatch, QColor::fromRgb(e.colour));
        } else {
            painter.setPen(
                QPen(QColor::fromRgb(e.colour), 2, e.kind == 1 ? Qt::DashLine : Qt::SolidLine));
            painter.drawLine(QPointF(swatch.left(), y), QPointF(swatch.right(), y));
        }
        painter.setPen(QColor::fromRgb(kTextColour));
        painter.drawText(place.adjusted(kSwatchWidth + kGap, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, e.text);
    }
}
