/*
 * Builds pay rows from a set of rules and looks up a hand's main win and bonus by name, under the
 * standard rules.
 */
#include "cPayTable.h"

#include "cards/HandRank.h"

std::array<cPayRow, cRules::kMainLines> cPayTable::rows(const cRules& rules) {
    std::array<cPayRow, cRules::kMainLines> table{};
    for (int i = 0; i < cRules::kMainLines; ++i) {
        const HandRank rank = HandRank(i);
        table[std::size_t(i)] = {handRankName(rank), rules.mainNet(rank), rules.bonusPay(rank)};
    }
    return table;
}

qint32 cPayTable::getPayout(const QString& handName, qint16 bet, qint16& bonusWin) {
    for (const cPayRow& row : rows()) {
        if (handName == row.handName) { // exact and case-sensitive
            bonusWin = qint16(row.bonus);
            // The table is rebuilt on each call; a bet of 5 on a line paying 11 gives 55, the
            // stake not included.
            return qint32(bet) * row.multiplier;
        }
    }
    bonusWin = 0;
    return 0;
}
