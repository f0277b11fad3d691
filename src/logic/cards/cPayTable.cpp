/*
 * Holds the game's pay rows and pays a hand by finding the row whose name matches exactly.
 */
#include "cPayTable.h"

#include "HandNames.h"

const std::array<cPayRow, 9>& cPayTable::rows() {
    // Built once on the first call and shared by every later call.
    static const std::array<cPayRow, 9> table{{
        {HandNames::RoyalFlush, 1000, 20000},
        {HandNames::StraightFlush, 200, 2000},
        {HandNames::FourOfAKind, 50, 400},
        {HandNames::FullHouse, 11, 200},
        {HandNames::Flush, 8, 50},
        {HandNames::Straight, 5, 25},
        {HandNames::ThreeOfAKind, 3, 5},
        {HandNames::TwoPair, 2, 0},
        {HandNames::TensOrBetter, 1, 0},
    }};
    return table;
}

qint32 cPayTable::getPayout(const QString& handName, qint16 bet, qint16& bonusWin) {
    for (const cPayRow& row : rows()) {
        if (handName == row.handName) { // exact and case-sensitive
            bonusWin = row.bonus;
            return qint32(bet) * row.multiplier;
        }
    }
    // No row matched, as for Nothing or any unknown name: no win and no bonus.
    bonusWin = 0;
    return 0;
}
