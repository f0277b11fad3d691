/*
 * Works out a hand's payout and net gain from cRankPay's multipliers, the stake and how many main
 * bets stayed standing.
 */
#include "HandPay.h"

#include "coach/cRankPay.h"

namespace {
int standingBets(Decision first, Decision second) {
    return 1 + int(first == Decision::Ride) + int(second == Decision::Ride);
}
} // namespace

qint64 handPaid(HandRank rank, qint16 stake, bool bonusPlaced, Decision first, Decision second) {
    const qint32 multiplier = cRankPay::mainNet(rank);
    // Example: multiplier 1, stake 5, both decisions Ride: (1 + 1) × 5 × 3 = 30; a multiplier of 0
    // or less pays back nothing.
    const qint64 main =
        multiplier > 0 ? qint64(multiplier + 1) * stake * standingBets(first, second) : 0;
    return main + (bonusPlaced ? cRankPay::bonus(rank) : 0);
}

qint64 handNet(HandRank rank, qint16 stake, bool bonusPlaced, Decision first, Decision second) {
    const qint64 main = qint64(cRankPay::mainNet(rank)) * stake * standingBets(first, second);
    return main + (bonusPlaced ? cRankPay::bonus(rank) - cTable::kBonusBetCost : 0);
}
