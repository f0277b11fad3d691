/*
 * Builds the per-rank table once, on first use, by matching each rank's name against the pay table
 * rows; a rank with no row nets -1 and pays no bonus.
 */
#include "cRankPay.h"

#include "cards/cPayTable.h"

const cRankPay::Table& cRankPay::table() {
    static const Table t = [] {
        Table built;
        for (int r = 0; r < kHandRankCount; ++r) {
            built.main[r] = -1;
            for (const cPayRow& row : cPayTable::rows()) {
                if (row.handName == HandNames::All[r]) {
                    built.main[r] = row.multiplier;
                    built.bonus[r] = row.bonus;
                }
            }
        }
        return built;
    }();
    return t;
}
