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

    // Rows are handed to the view a page at a time as it scrolls to the end
    // of those it has: a view keeps a little for every row it was given, and
    // for hundreds of thousands at once that would hold the window up.
    static constexpr int kPage = 2000;

    void setMistakes(std::vector<cMistake> mistakes);
    // Shows rows kept elsewhere, given in order costliest first (both must
    // outlive the model or the next call, and the order is kept up with the
    // rows): a long list then opens without being sorted or copied unless
    // another order was chosen.
    void showMistakes(const std::vector<cMistake>& rows,
                      const std::vector<quint32>& costliestFirst);
    // Rows added at the end of what showMistakes was given, each put where
    // the order chosen has it, without sorting the rest again.
    void follow();
    const cMistake& mistake(int row) const { return m_source->at(m_order->at(std::size_t(row))); }
    // All rows, whether or not the view has been given them yet.
    int mistakeCount() const { return int(m_known); }

    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // "A♣ A♦ 7♠" for the cards the player saw at the decision.
    static QString cardsText(const cMistake& mistake);

private:
    bool before(quint32 a, quint32 b) const;
    // m_sorted by the text of the sort column (not the time or the cost).
    void sortByText();

    bool givenOrder() const { return m_sortColumn == Cost && m_sortOrder == Qt::DescendingOrder; }
    void insertRow(int row);

    std::vector<cMistake> m_owned;
    const std::vector<cMistake>* m_source = &m_owned;
    // Rows of m_source in the order shown: the order showMistakes was given
    // while it is the one chosen, else m_sorted.
    const std::vector<quint32>* m_given = nullptr;
    std::vector<quint32> m_sorted;
    const std::vector<quint32>* m_order = &m_sorted;
    // Rows of m_source shown so far, and how many the view has.
    std::size_t m_known = 0;
    int m_rows = 0;
    int m_sortColumn = Cost;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};
