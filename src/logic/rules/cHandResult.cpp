/*
 * Settles a hand: the five-card overload ranks all five cards and the player's first three, then
 * defers to the rank overload, which adds up main, bonus and 3 Card Bonus returns and the net.
 */
#include "cHandResult.h"

#include "cards/cFastEvaluator.h"

// The bonus bet costs one credit, and the 3 Card Bonus its stake, whether or
// not they pay; a main bet taken down costs nothing.
namespace {
constexpr qint64 kBonusBetCost = 1;
}

cHandResult handResult(const cRules& rules, HandRank rank, ThreeCardRank threeCardRank,
                       const cHandPlay& play) {
    cHandResult r;
    r.rank = rank;
    r.threeCardRank = threeCardRank;
    const qint64 standing = play.standingBets();
    const qint32 pay = rules.mainNet(rank);
    // A paying line returns the stake plus pay times the stake: stake 5 on a line paying 2 returns
    // 5 x 3 = 15 per standing bet; a pay of 0 returns the stake, and -1 (no line) returns nothing.
    r.spotPaid = pay >= 0 ? qint64(play.stake) * (qint64(pay) + 1) : 0;
    r.mainPaid = standing * r.spotPaid;
    qint64 staked = standing * play.stake;
    // A side bet is paid and counted as staked only when it was placed and the rules offer it.
    if (play.bonusPlaced && rules.bonus) {
        r.bonusPaid = rules.bonusPay(rank);
        staked += kBonusBetCost;
    }
    if (play.threeCardPlaced && rules.threeCard) {
        const qint32 odds = rules.threeCardNet(threeCardRank);
        r.threeCardPaid = odds >= 0 ? qint64(rules.threeCardStake) * (qint64(odds) + 1) : 0;
        staked += rules.threeCardStake;
    }
    r.paid = r.mainPaid + r.bonusPaid + r.threeCardPaid;
    // Example: stake 5, all three bets standing, a losing hand, bonus placed: paid 0, staked 16,
    // net -16.
    r.net = r.paid - staked;
    return r;
}

cHandResult handResult(const cRules& rules, std::span<const qint16, 5> cards,
                       const cHandPlay& play) {
    return handResult(rules, cFastEvaluator::rank(cards[0], cards[1], cards[2], cards[3], cards[4]),
                      threeCardRank(cards[0], cards[1], cards[2]), play);
}
