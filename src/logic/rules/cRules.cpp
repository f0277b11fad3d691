/*
 * Holds the standard rules, built once on first call, and the bounds check that names the first
 * figure out of range in a sentence for the player.
 */
#include "cRules.h"

namespace {
// Example: "The 3 Card Bonus's stake", 0, 1, 100 gives "The 3 Card Bonus's stake is 0: it must be
// a whole number from 1 to 100."
QString outOfBounds(const QString& line, qint64 value, qint64 low, qint64 high) {
    return QStringLiteral("%1 is %2: it must be a whole number from %3 to %4.")
        .arg(line)
        .arg(value)
        .arg(low)
        .arg(high);
}
} // namespace

const cRules& cRules::standard() {
    static const cRules rules = [] {
        cRules r;
        r.main = {1000, 200, 50, 11, 8, 5, 3, 2, 1};
        // The standard game offers the bonus bet but no 3 Card Bonus: threeCard stays empty.
        r.bonus = std::array<qint32, kBonusLines>{20000, 2000, 400, 200, 50, 25, 5};
        return r;
    }();
    return rules;
}

QString cRules::problem() const {
    // Checks run main, then bonus, then 3 Card Bonus, each from its first line, and stop at the
    // first fault.
    for (int i = 0; i < kMainLines; ++i)
        if (main[std::size_t(i)] < 0 || main[std::size_t(i)] > kMaxMainPay)
            return outOfBounds(QStringLiteral("The pay table's %1").arg(handRankName(HandRank(i))),
                               main[std::size_t(i)], 0, kMaxMainPay);
    if (bonus)
        for (int i = 0; i < kBonusLines; ++i)
            if ((*bonus)[std::size_t(i)] < 0 || (*bonus)[std::size_t(i)] > kMaxBonusPay)
                return outOfBounds(
                    QStringLiteral("The bonus pay table's %1").arg(handRankName(HandRank(i))),
                    (*bonus)[std::size_t(i)], 0, kMaxBonusPay);
    if (threeCard) {
        for (int i = 0; i < kThreeCardLines; ++i)
            if ((*threeCard)[std::size_t(i)] < 0 || (*threeCard)[std::size_t(i)] > kMaxThreeCardPay)
                return outOfBounds(QStringLiteral("The 3 Card Bonus's %1")
                                       .arg(threeCardRankName(ThreeCardRank(i))),
                                   (*threeCard)[std::size_t(i)], 0, kMaxThreeCardPay);
        // The stake is checked only when the 3 Card Bonus is offered; without it any stake passes.
        if (threeCardStake < kMinThreeCardStake || threeCardStake > kMaxThreeCardStake)
            return outOfBounds(QStringLiteral("The 3 Card Bonus's stake"), threeCardStake,
                               kMinThreeCardStake, kMaxThreeCardStake);
    }
    return {};
}
