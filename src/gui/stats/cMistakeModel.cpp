/*
 * Table model for mistakes held either in m_owned or in a vector kept by the caller, shown through
 * m_order, which points either to the caller's costliest-first order or to the model's own
 * m_sorted. The view is handed at most kPage rows at first and more through fetchMore: m_known
 * counts the source rows taken in, and m_rows counts those the view has. setMistakes and
 * showMistakes reset the model, then sort unless the given order is the one chosen. follow() takes
 * rows added to the source since then and places each one without sorting the rest. before() is
 * the comparison for time and cost sorts and for placing followed rows; sortByText ranks texts
 * once for the other columns.
 */
#include "cMistakeModel.h"

#include "bankroll/MoneyText.h"
#include "coach/CardText.h"
#include "coach/cAdvice.h"
#include "history/cHistoryExport.h"
#include "stats/cExactSum.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <numeric>

namespace {
qint64 costCents(const cMistake& m) {
    // The cost is passed through cExactSum so that it can be read as whole cents.
    cExactSum credits;
    credits.add(m.costCredits());
    return credits.cents();
}

QString betText(const cMistake& m) {
    // Decision 1 reads "Bet 1"; any other reads as bet 2, noting when bet 1 was taken down.
    if (m.decision == 1)
        return QStringLiteral("Bet 1");
    return m.bet1Standing ? QStringLiteral("Bet 2") : QStringLiteral("Bet 2, bet 1 down");
}

// What a column shows of a mistake as plain text; the time and the cost are
// shown and sorted on their own terms.
QString columnText(const cMistake& m, int column) {
    // When and Cost give empty text here, since data(), before() and sortByText handle them on
    // their own terms.
    switch (column) {
    case cMistakeModel::Cards:
        return cMistakeModel::cardsText(m);
    case cMistakeModel::Bet:
        return betText(m);
    case cMistakeModel::YourChoice:
        return cHistoryExport::choiceText(m.choice);
    case cMistakeModel::Better:
        return cHistoryExport::choiceText(m.better());
    case cMistakeModel::Reason:
        return m.reason.text();
    default:
        return {};
    }
}
} // namespace

cMistakeModel::cMistakeModel(QObject* parent) : QAbstractTableModel(parent) {}

QString cMistakeModel::cardsText(const cMistake& mistake) {
    // Only the first visibleCards cards, those seen at the decision.
    return ::cardsText(std::span(mistake.cards).first(std::size_t(mistake.visibleCards)));
}

void cMistakeModel::setMistakes(std::vector<cMistake> mistakes) {
    beginResetModel();
    m_owned = std::move(mistakes);
    m_source = &m_owned;
    // No given order, so sort() always works on m_sorted.
    m_given = nullptr;
    m_sorted.resize(m_owned.size());
    // Starts as 0, 1, 2, … and is put in the chosen order by the sort below.
    std::iota(m_sorted.begin(), m_sorted.end(), 0u);
    m_order = &m_sorted;
    m_known = m_owned.size();
    m_rows = int(std::min<std::size_t>(m_known, kPage));
    endResetModel();
    // Called after endResetModel, since sort() makes its own reset.
    sort(m_sortColumn, m_sortOrder);
}

void cMistakeModel::showMistakes(const std::vector<cMistake>& rows,
                                 const std::vector<quint32>& costliestFirst) {
    beginResetModel();
    m_owned.clear();
    m_source = &rows;
    m_given = &costliestFirst;
    // The given order is shown as it is; m_sorted is only filled from it when sort() needs another
    // order.
    m_order = m_given;
    m_known = rows.size();
    m_rows = int(std::min<std::size_t>(m_known, kPage));
    endResetModel();
    if (!givenOrder())
        sort(m_sortColumn, m_sortOrder);
}

void cMistakeModel::follow() {
    // Each new index goes in at upper_bound under before(), after any rows equal to it, which
    // needs m_sorted to be in before() order already; m_known grows before insertRow so that
    // insertRow sees the new total.
    if (m_order == &m_sorted) {
        for (std::size_t i = m_known; i < m_source->size(); ++i) {
            const auto at = std::upper_bound(m_sorted.begin(), m_sorted.end(), quint32(i),
                                             [this](quint32 a, quint32 b) { return before(a, b); });
            const int row = int(at - m_sorted.begin());
            m_sorted.insert(at, quint32(i));
            ++m_known;
            insertRow(row);
        }
        return;
    }
    // The given order has them in place already: where they stand, first
    // to last, is where the view learns of them.
    std::vector<int> rows;
    // The given order already holds the new indices; the row of each is where it stands there.
    for (std::size_t i = m_known; i < m_source->size(); ++i)
        rows.push_back(
            int(std::find(m_given->begin(), m_given->end(), quint32(i)) - m_given->begin()));
    // Rising rows, so each one is announced after every row before it is already in, and its place
    // stays true: rows 3 and 7 go in as 3, then 7.
    std::sort(rows.begin(), rows.end());
    for (const int row : rows) {
        ++m_known;
        insertRow(row);
    }
}

// A row within those the view has, or just after them when it has them all.
void cMistakeModel::insertRow(int row) {
    // A row past those the view has is left for fetchMore. One just after the end is only
    // announced when no others are waiting: with m_rows 2000 and m_known 5001 it is skipped, but
    // with m_rows 10 and m_known 11 it goes in.
    if (row > m_rows || (row == m_rows && std::size_t(m_rows) + 1 < m_known))
        return;
    beginInsertRows({}, row, row);
    ++m_rows;
    endInsertRows();
}

int cMistakeModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

bool cMistakeModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && std::size_t(m_rows) < m_known;
}

void cMistakeModel::fetchMore(const QModelIndex& parent) {
    // What is left, at most a page.
    const int more = int(std::min<std::size_t>(kPage, m_known - std::size_t(m_rows)));
    if (parent.isValid() || more <= 0)
        return;
    beginInsertRows({}, m_rows, m_rows + more - 1);
    m_rows += more;
    endInsertRows();
}

int cMistakeModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant cMistakeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case When:
        return QStringLiteral("When");
    case Cards:
        return QStringLiteral("Cards");
    case Bet:
        return QStringLiteral("Decision");
    case YourChoice:
        return QStringLiteral("Your choice");
    case Better:
        return QStringLiteral("Better");
    case Cost:
        return QStringLiteral("Cost (credits)");
    case Reason:
        return QStringLiteral("Reason");
    default:
        return {};
    }
}

QVariant cMistakeModel::data(const QModelIndex& index, int role) const {
    // Rows not yet handed to the view give nothing.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const cMistake& m = mistake(index.row());
    if (role == Qt::TextAlignmentRole && index.column() == Cost)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // The tooltip gives the cost's own text and the stake it was played at.
    if (role == Qt::ToolTipRole && index.column() == Cost)
        return QStringLiteral("%1 of a stake of %2 credits").arg(m.cost.toString()).arg(m.stake);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case When:
        // In local time, to the minute.
        return m.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case Cost:
        return centsText(costCents(m));
    default:
        return columnText(m, index.column());
    }
}

bool cMistakeModel::before(quint32 x, quint32 y) const {
    const cMistake& a = (*m_source)[x];
    const cMistake& b = (*m_source)[y];
    // -1, 0 or 1 on the column alone.
    int c = 0;
    if (m_sortColumn == When) {
        // Each column gives −1, 0 or 1, so a descending order can flip the sign before ties are
        // broken, and ties stay in play order either way.
        c = a.time < b.time ? -1 : (b.time < a.time ? 1 : 0);
    } else if (m_sortColumn == Cost) {
        c = a.costsLessThan(b) ? -1 : (b.costsLessThan(a) ? 1 : 0);
    } else {
        const int t =
            QString::localeAwareCompare(columnText(a, m_sortColumn), columnText(b, m_sortColumn));
        // localeAwareCompare can give any sign and size, so it is cut to −1, 0 or 1.
        c = (t > 0) - (t < 0);
    }
    if (m_sortOrder == Qt::DescendingOrder)
        c = -c;
    // Ties read in the order played: the hand, then its decision.
    return c != 0 ? c < 0 : std::tie(a.hand, a.decision) < std::tie(b.hand, b.decision);
}

void cMistakeModel::sortByText() {
    // Each row's text is made once and each different text collated once,
    // then rows sort by the rank of their text: comparing texts afresh in
    // every comparison took seconds for a long review, all of it with the
    // window frozen. Texts that collate equal share a rank, as before() has
    // them.
    std::vector<QString> texts(m_source->size());
    QHash<QString, int> rankOf;
    for (const quint32 row : m_sorted) {
        texts[row] = columnText((*m_source)[row], m_sortColumn);
        // Gathered with a placeholder rank; each distinct text is kept once.
        rankOf.insert(texts[row], 0);
    }
    QStringList distinct = rankOf.keys();
    const QCollator collator;
    std::sort(distinct.begin(), distinct.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    int rank = 0;
    for (qsizetype i = 0; i < distinct.size(); ++i) {
        // The rank rises only where neighbours collate differently, so texts "a", "a" (collating
        // equal) and "b" rank 0, 0 and 1.
        if (i > 0 && collator.compare(distinct[i - 1], distinct[i]) != 0)
            ++rank;
        rankOf[distinct[i]] = rank;
    }
    std::vector<int> ranks(m_source->size());
    for (const quint32 row : m_sorted)
        ranks[row] = rankOf.value(texts[row]);
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    // Only the rank is flipped when descending; ties always run by hand, then decision.
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [&](quint32 x, quint32 y) {
        if (ranks[x] != ranks[y])
            return descending ? ranks[x] > ranks[y] : ranks[x] < ranks[y];
        const cMistake& a = (*m_source)[x];
        const cMistake& b = (*m_source)[y];
        return std::tie(a.hand, a.decision) < std::tie(b.hand, b.decision);
    });
}

void cMistakeModel::sort(int column, Qt::SortOrder order) {
    m_sortColumn = column;
    m_sortOrder = order;
    // A reset rather than a layout change: nothing outside keeps rows.
    beginResetModel();
    // Cost, descending, with a given order: it is shown as it stands, with no sort.
    if (m_given && givenOrder()) {
        m_order = m_given;
    } else {
        // m_sorted starts from the order now shown, so it holds the same rows before being sorted.
        if (m_order != &m_sorted)
            m_sorted = *m_order;
        m_order = &m_sorted;
        // Time and cost use before(); the text columns use ranks.
        if (m_sortColumn == When || m_sortColumn == Cost)
            std::stable_sort(m_sorted.begin(), m_sorted.end(),
                             [this](quint32 a, quint32 b) { return before(a, b); });
        else
            sortByText();
    }
    // After the reset, the view starts again from the first page.
    m_rows = int(std::min<std::size_t>(m_known, kPage));
    endResetModel();
}
