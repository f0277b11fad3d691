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
    // Shows rows kept elsewhere (which must outlive the model or the next
    // call), given in order costliest first: a long list then opens without
    // being sorted again unless another order was chosen.
    void showMistakes(const std::vector<cMistake>& rows,
                      const std::vector<quint32>& costliestFirst);
    // Rows added at the end of what showMistakes was given, each put where
    // the order chosen has it, without sorting the rest again.
    void follow();
    const cMistake& mistake(int row) const { return m_source->at(m_order.at(std::size_t(row))); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // "A♣ A♦ 7♠" for the cards the player saw at the decision.
    static QString cardsText(const cMistake& mistake);

private:
    bool before(quint32 a, quint32 b) const;

    std::vector<cMistake> m_owned;
    const std::vector<cMistake>* m_source = &m_owned;
    // Rows of m_source in the order shown.
    std::vector<quint32> m_order;
    int m_sortColumn = Cost;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};
