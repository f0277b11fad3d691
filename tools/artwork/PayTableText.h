#pragma once

#include "cards/HandNames.h"
#include "rules/cPayTable.h"

#include <QList>
#include <QString>

// The words and figures of the two pay tables printed on the felt. They are
// built from the game's own pay table rather than typed in again, so the felt
// can never promise a figure that the settlement does not pay.
namespace PayTableText {

struct Line {
    QString hand;
    QString pay;
};

inline const QString mainTitle = QStringLiteral("Pay Table");
inline const QString bonusTitle = QStringLiteral("Bonus Pay Table");
inline const QString handHeader = QStringLiteral("Winning Hands");
inline const QString payHeader = QStringLiteral("Pay");

// The felt says "Two Pairs", as players read it at a real table; the game
// keys the row by its hand name "Two Pair".
inline QString printedHandName(QLatin1StringView handName) {
    if (handName == HandNames::TwoPair) {
        return QStringLiteral("Two Pairs");
    }
    return QString(handName);
}

// Main bets are paid at odds, so the table states the odds.
inline QList<Line> mainTable() {
    QList<Line> lines;
    for (const cPayRow& row : cPayTable::rows()) {
        lines.append(
            {printedHandName(row.handName), QStringLiteral("%1 to 1").arg(row.multiplier)});
    }
    return lines;
}

// The side bet pays a fixed number of credits; hands that pay no bonus are
// left out so the table lists only what the side bet can win.
inline QList<Line> bonusTable() {
    QList<Line> lines;
    for (const cPayRow& row : cPayTable::rows()) {
        if (row.bonus > 0) {
            lines.append({printedHandName(row.handName), QString::number(row.bonus)});
        }
    }
    return lines;
}

} // namespace PayTableText
