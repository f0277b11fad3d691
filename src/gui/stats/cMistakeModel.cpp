#include "cMistakeModel.h"

#include "bankroll/MoneyText.h"
#include "coach/CardText.h"
#include "coach/cAdvice.h"
#include "history/cHistoryExport.h"
#include "stats/cExactSum.h"

#include <algorithm>

namespace {
qint64 costCents(const cMistake& m) {
    cExactSum credits;
    credits.add(m.costCredits());
    return credits.cents();
}

// Exact: cross products of a cost in credits fit easily in 128 bits.
bool cheaper(const cMistake& a, const cMistake& b) {
    const cFraction x = a.costCredits(), y = b.costCredits();
    return __int128(x.numerator()) * y.denominator() < __int128(y.numerator()) * x.denominator();
}

QString betText(const cMistake& m) {
    if (m.decision == 1)
        return QStringLiteral("Bet 1");
    return m.bet1Standing ? QStringLiteral("Bet 2") : QStringLiteral("Bet 2, bet 1 down");
}

// What a column shows of a mistake as plain text; the time and the cost are
// shown and sorted on their own terms.
QString columnText(const cMistake& m, int column) {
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
    return ::cardsText(std::span(mistake.cards).first(std::size_t(mistake.visibleCards)));
}

void cMistakeModel::setMistakes(std::vector<cMistake> mistakes) {
    beginResetModel();
    m_rows = std::move(mistakes);
    endResetModel();
    sort(m_sortColumn, m_sortOrder);
}

int cMistakeModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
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
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const cMistake& m = mistake(index.row());
    if (role == Qt::TextAlignmentRole && index.column() == Cost)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == Cost)
        return QStringLiteral("%1 of a stake of %2 credits").arg(m.cost.toString()).arg(m.stake);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case When:
        return m.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case Cost:
        return centsText(costCents(m));
    default:
        return columnText(m, index.column());
    }
}

void cMistakeModel::sort(int column, Qt::SortOrder order) {
    m_sortColumn = column;
    m_sortOrder = order;
    // Ties read in the order played: the hand, then its decision.
    auto inOrder = [](const cMistake& a, const cMistake& b) {
        return std::tie(a.hand, a.decision) < std::tie(b.hand, b.decision);
    };
    // -1, 0 or 1 on the column alone.
    auto compare = [&](const cMistake& a, const cMistake& b) {
        if (column == When)
            return a.time < b.time ? -1 : (b.time < a.time ? 1 : 0);
        if (column == Cost)
            return cheaper(a, b) ? -1 : (cheaper(b, a) ? 1 : 0);
        const int c = QString::localeAwareCompare(columnText(a, column), columnText(b, column));
        return (c > 0) - (c < 0);
    };
    const int direction = order == Qt::AscendingOrder ? 1 : -1;
    // A reset rather than a layout change: nothing outside keeps rows.
    beginResetModel();
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const cMistake& a, const cMistake& b) {
        const int c = direction * compare(a, b);
        return c != 0 ? c < 0 : inOrder(a, b);
    });
    endResetModel();
}
