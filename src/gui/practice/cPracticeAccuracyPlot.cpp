/*
 * Plots two series of daily accuracy as coloured lines with dots over a shared day axis, with grid
 * lines at 0, 50 and 100 %. Under the plot, a footer names the series and the range of days. The
 * table series is set directly. loadPractice() reads the practice series on a QThread and moves it
 * onto the widget once that thread finishes. plotArea(), shownDays() and footer() are worked out
 * again on each paint, so the layout follows the widget's size and font.
 */
#include "cPracticeAccuracyPlot.h"

#include "practice/cDecisionKinds.h"
#include "threads/BackgroundThread.h"

#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <memory>

cPracticeAccuracyPlot::cPracticeAccuracyPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("practiceAccuracy"));
    setAccessibleName(QStringLiteral("Accuracy day by day, in practice and at the table"));
    setMinimumHeight(120);
}

cPracticeAccuracyPlot::~cPracticeAccuracyPlot() {
    // A QThread destroyed while still running aborts the program, and the worker is a child of
    // this widget, so it is waited for before the children are deleted.
    if (m_worker)
        m_worker->wait();
}

void cPracticeAccuracyPlot::setTable(const std::vector<cHistoryEntry>& entries) {
    m_table = cDailyAccuracy::ofTable(entries);
    update();
}

void cPracticeAccuracyPlot::setTableDays(std::vector<cDailyAccuracy> days) {
    m_table = std::move(days);
    update();
}

void cPracticeAccuracyPlot::loadPractice(const QString& dataFolder) {
    if (m_worker)
        return; // the reading under way is of the same file
    // Shared between the thread and the finished handler, so the result lives until the handler
    // moves it out.
    auto days = std::make_shared<std::vector<cDailyAccuracy>>();
    m_worker = QThread::create([dataFolder, days] {
        runBehindTheTable();
        const cDecisionKinds kinds;
        *days = cDailyAccuracy::ofPractice(cPracticeFile(dataFolder).read(kinds).answers);
    });
    m_worker->setParent(this);
    // With `this` as context, the handler runs on the widget's thread. Clearing m_worker lets a
    // later loadPractice() read the file again.
    connect(m_worker, &QThread::finished, this, [this, days] {
        m_practice = std::move(*days);
        m_worker->deleteLater();
        m_worker = nullptr;
        update();
        emit practiceLoaded();
    });
    m_worker->start();
}

namespace {
// Kept in the same order as `lines` in paintEvent(), so footer name i labels series i.
const QString kSeriesNames[] = {QStringLiteral("Practice"), QStringLiteral("At the table")};
constexpr int kNameGap = 20;
} // namespace

QRect cPracticeAccuracyPlot::plotArea() const {
    const QFontMetrics metrics = fontMetrics();
    // The left margin fits the widest axis label, and the bottom margin leaves a text line for the
    // footer.
    return rect().adjusted(metrics.horizontalAdvance(QStringLiteral("100 %")) + 10,
                           metrics.height(), -10, -metrics.height() - 4);
}

std::pair<QDate, QDate> cPracticeAccuracyPlot::shownDays() const {
    QDate first, last;
    // Each series is taken to be in day order, with its earliest day at the front and its latest
    // at the back. When both are empty, the pair holds two invalid dates.
    for (const auto* series : {&m_practice, &m_table})
        if (!series->empty()) {
            first = first.isValid() ? std::min(first, series->front().day) : series->front().day;
            last = last.isValid() ? std::max(last, series->back().day) : series->back().day;
        }
    return {first, last};
}

cPracticeAccuracyPlot::cFooter cPracticeAccuracyPlot::footer() const {
    const QFontMetrics metrics = fontMetrics();
    const QRect area = plotArea();
    const int top = rect().bottom() - metrics.height() - 2;
    cFooter footer;
    int x = area.left();
    for (const QString& name : kSeriesNames) {
        footer.names.emplace_back(x, top, metrics.horizontalAdvance(name), metrics.height());
        x += footer.names.back().width() + kNameGap;
    }
    const auto [first, last] = shownDays();
    if (!first.isValid())
        return footer;
    // The days take whatever width the names leave, up to the plot's right edge, and never less
    // than zero. When first and last are the same day, the text is that single ISO date.
    footer.days = QRect(x, top, std::max(0, area.right() - x), metrics.height());
    const QString days = first == last
                             ? first.toString(Qt::ISODate)
                             : QStringLiteral("%1 to %2")
                                   .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate));
    footer.daysText = metrics.elidedText(days, Qt::ElideMiddle, footer.days.width());
    return footer;
}

void cPracticeAccuracyPlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const QFontMetrics metrics = fontMetrics();
    const QRect area = plotArea();
    p.setPen(Qt::lightGray);
    for (const int percent : {0, 50, 100}) {
        // For example, an area 80 pixels tall with its bottom at y = 100 puts the 50 % line at y =
        // 60.
        const int y = area.bottom() - area.height() * percent / 100;
        p.drawLine(area.left(), y, area.right(), y);
        p.drawText(QRect(0, y - metrics.height() / 2, area.left() - 5, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 %").arg(percent));
    }
    const auto [first, last] = shownDays();
    const cFooter under = footer();
    const struct {
        const std::vector<cDailyAccuracy>* days;
        QColor colour;
    } lines[] = {{&m_practice, QColor(0x1B, 0x7F, 0x2A)}, {&m_table, QColor(0x2A, 0x4B, 0xB0)}};
    // The span is at least 1, so a single day does not divide by zero; all its points then sit at
    // the left edge. With no days, the loops below draw nothing.
    const qint64 span = first.isValid() ? std::max<qint64>(1, first.daysTo(last)) : 1;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        p.setPen(QPen(lines[i].colour, 2));
        QPainterPath path;
        for (const cDailyAccuracy& d : *lines[i].days) {
            // Accuracy scales the area's height, so a value of 1 reaches the 100 % line. A day 5
            // into a 10-day span sits halfway across.
            const QPointF at(area.left() +
                                 area.width() * double(first.daysTo(d.day)) / double(span),
                             area.bottom() - area.height() * d.accuracy());
            path.isEmpty() ? path.moveTo(at) : path.lineTo(at);
            p.drawEllipse(at, 2.5, 2.5);
        }
        p.drawPath(path);
        // The name is drawn with the series' pen, so it takes the colour of the line.
        p.drawText(under.names[i], Qt::AlignLeft | Qt::AlignBottom, kSeriesNames[i]);
    }
    p.setPen(Qt::darkGray);
    p.drawText(under.days, Qt::AlignRight | Qt::AlignBottom, under.daysText);
}
