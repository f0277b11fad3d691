#pragma once

#include "stats/cHistoryStats.h"

#include <QAbstractTableModel>
#include <vector>

// The decisions that differed from the coach's, one row each, for the review
// window's table. Sorts itself: by cost exactly, by time, or by the text of
// the other columns.
class cMistakeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { When, Cards, Bet, YourChoice, Better, Cost, Reason, ColumnCount };

    explicit cMistakeModel(QObject* parent = nullptr);

    void setMistakes(std::vector<cMistake> mistakes);
    const cMistake& mistake(int row) const { return m_rows.at(std::size_t(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // "A♣ A♦ 7♠" for the cards the player saw at the decision.
    static QString cardsText(const cMistake& mistake);

private:
    std::vector<cMistake> m_rows;
    int m_sortColumn = Cost;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};
