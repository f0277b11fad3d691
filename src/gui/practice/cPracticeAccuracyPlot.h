#pragma once

#include "history/cHistoryEntry.h"
#include "practice/cDailyAccuracy.h"

#include <QDate>
#include <QRect>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QThread;

// Practice accuracy day by day beside the table's (decisions as the coach
// advised), from 0 to 100 %, for the Statistics window. The practice
// progress is read on a worker thread, since checking it against the coach
// first works out every kind of decision.
class cPracticeAccuracyPlot : public QWidget {
    Q_OBJECT
public:
    explicit cPracticeAccuracyPlot(QWidget* parent = nullptr);
    ~cPracticeAccuracyPlot() override;

    void setTable(const std::vector<cHistoryEntry>& entries);
    // The same, already counted day by day.
    void setTableDays(std::vector<cDailyAccuracy> days);
    // Reads practice.csv in dataFolder; practiceLoaded() when it is in.
    void loadPractice(const QString& dataFolder);

    const std::vector<cDailyAccuracy>& practiceDays() const { return m_practice; }
    const std::vector<cDailyAccuracy>& tableDays() const { return m_table; }

    // The line under the plot: each series' name from the left, then the
    // days shown, right-aligned in the room the names leave and shortened
    // to fit it.
    struct cFooter {
        std::vector<QRect> names;
        QRect days;
        QString daysText;
    };
    cFooter footer() const;

signals:
    void practiceLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect plotArea() const;
    std::pair<QDate, QDate> shownDays() const;

    std::vector<cDailyAccuracy> m_practice;
    std::vector<cDailyAccuracy> m_table;
    QThread* m_worker = nullptr;
};
