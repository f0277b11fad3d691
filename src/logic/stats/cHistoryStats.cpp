/*
 * Works out the statistics of a stretch of history. cStakesByRules groups stakes by rules so that
 * expected values come out as exact sums. summarize, handNames, balanceSeries and mistakes each
 * walk the entries once, oldest first, counting or stepping on resets but never treating them as
 * hands. twoSidedTail gives the binomial chances that handNames reports. addMistakes and handNames
 * from counts are also called by cHistoryDigest, so both give the same figures.
 */
#include "cHistoryStats.h"

#include "cBalanceLines.h"
#include "coach/cLuckSpread.h"

#include <algorithm>
#include <cmath>

// A linear search over the few rules. A new rules id is appended with zero counts, and the matched
// entry is swapped to the front so the next hand under the same rules is found first.
void cStakesByRules::add(const cHandRecord& hand) {
    auto at = std::find_if(m_byRules.begin(), m_byRules.end(),
                           [&hand](const cStakes& s) { return s.rules == hand.rules; });
    if (at == m_byRules.end()) {
        m_byRules.push_back({hand.rules});
        at = m_byRules.end() - 1;
    }
    at->stakes += hand.stake;
    at->bonuses += hand.bonusPlaced;
    // Credits on the 3 Card Bonus are added only when it was placed, at the stake hand.dealtBy()
    // gives.
    at->threeCardCredits += hand.threeCardPlaced ? hand.dealtBy().threeCardStake : 0;
    if (at != m_byRules.begin())
        std::iter_swap(at, m_byRules.begin());
}

// Per rules: perfect play's expected net per stake times the stakes, plus each side bet's return
// times its credits, less the credits staked on it.
void cStakesByRules::addExpectedTo(cExactSum& expected, const cGameAnalysis& standard) const {
    for (const cStakes& s : m_byRules) {
        const cGameAnalysis& game =
            s.rules == cRulesBook::kStandard ? standard : cGameAnalysis::of(s.rules);
        expected.add(game.expectedNet, s.stakes);
        expected.add(game.bonusReturn, s.bonuses * cTable::kBonusBetCost);
        expected.add(cFraction(-s.bonuses * cTable::kBonusBetCost, 1));
        expected.add(game.threeCardReturn, s.threeCardCredits);
        expected.add(cFraction(-s.threeCardCredits, 1));
    }
}

cExactSum cHistoryStats::expectedValue(const cHandRecord& hand, const cGameAnalysis& game) {
    cStakesByRules stakes;
    stakes.add(hand);
    cExactSum value;
    stakes.addExpectedTo(value, game);
    // Each cost is a fraction of a stake, so the hand's stake times it comes off.
    for (const cJudgedDecision& d : hand.decisions)
        value.add(d.cost, -qint64(hand.stake));
    return value;
}

qint64 cHistoryStats::perfectNet(const cHandRecord& hand) {
    return hand.coachResult().net;
}

double cHistoryStats::handVariance(const cHandRecord& hand, const cGameAnalysis& game) {
    // Side bets enter the variance only when placed; decisions[0] and decisions[1] give the
    // choices made at the two decisions.
    return analysisFor(hand, game)
        .luckSpread->variance(hand.stake, hand.bonusPlaced ? cTable::kBonusBetCost : 0,
                              hand.threeCardPlaced ? hand.dealtBy().threeCardStake : 0, hand.cards,
                              hand.decisions[0].choice, hand.decisions[1].choice);
}

double cHistoryStats::twoSidedTail(qint64 n, qint64 observed, qint64 favourable, qint64 total) {
    // With no hands, or a name that is certain or impossible, only one count can occur: the chance
    // is 1 if observed is that count, else 0.
    if (n <= 0 || favourable <= 0 || favourable >= total)
        return observed == (favourable <= 0 ? 0 : n) ? 1.0 : 0.0;
    // Distances from the mean in units of 1/total, exact: the counts on the
    // far side of either edge are at least as far as the one observed.
    const __int128 mean = __int128(n) * favourable;
    // For example, with n 10, favourable 1 of 4 and observed 4: the mean is 10 and far is |16 -
    // 10| = 6, both in quarters. So low = 4 / 4 = 1 and high = ceil(16 / 4) = 4, and the tails are
    // counts up to 1 and from 4 up.
    const __int128 far = observed * __int128(total) > mean ? observed * __int128(total) - mean
                                                           : mean - observed * __int128(total);
    // The value is -1 when observed lies above the mean by more than the mean itself: no count at
    // or above zero mirrors it, so there is no lower tail.
    const qint64 low = mean >= far ? qint64((mean - far) / total) : -1;
    const qint64 high = qint64((mean + far + total - 1) / total);
    if (low >= high)
        return 1.0; // the observed count is the mean itself: every count is as far
    const double p = double(favourable) / double(total);
    // log1p keeps log(1 - p) accurate when p is tiny, and odds is the factor between neighbouring
    // terms.
    const double logP = std::log(p), logQ = std::log1p(-p), odds = p / (1.0 - p);
    const double logAll = std::lgamma(double(n) + 1);
    // The log of the binomial probability of exactly j names, through lgamma so that a large n
    // does not overflow.
    auto logTerm = [&](qint64 j) {
        return logAll - std::lgamma(double(j) + 1) - std::lgamma(double(n - j) + 1) +
               double(j) * logP + double(n - j) * logQ;
    };
    // Each term from the one before by the ratio of neighbours, until the
    // rest cannot change the sum.
    auto tail = [&](qint64 edge, int direction) {
        // Terms are relative to the edge's, starting at 1, and are scaled by its probability once
        // at the end, so the loop does not underflow. The ratio is (n - j) / (j + 1) x odds going
        // up, and its inverse going down.
        double term = 1, sum = 0;
        for (qint64 j = edge;;) {
            sum += term;
            const double ratio = direction > 0 ? double(n - j) / double(j + 1) * odds
                                               : double(j) / double(n - j + 1) / odds;
            j += direction;
            if (j < 0 || j > n)
                break;
            term *= ratio;
            // Stops early only once the terms are shrinking and too small to change the sum.
            if (ratio < 1 && term < sum * 1e-17)
                break;
        }
        return std::exp(logTerm(edge) + std::log(sum));
    };
    // Here low < high, so the two tails never overlap; min trims any rounding above 1.
    double chance = 0;
    if (low >= 0)
        chance += tail(low, -1);
    if (high <= n)
        chance += tail(high, +1);
    return std::min(chance, 1.0);
}

cStatsSummary cHistoryStats::summarize(std::span<const cHistoryEntry> entries,
                                       const cGameAnalysis& game) {
    // Every cost the coach gives has a denominator dividing 2352, so the
    // costs add up as whole numbers of 1/2352 credit, and the exact sums are
    // formed once at the end rather than per hand. The reader's file limits
    // bound a history to a few million hands, far inside 64 bits for these.
    constexpr qint64 kUnit = 2352;
    cStatsSummary s;
    cStakesByRules stakes;
    qint64 costUnits = 0;
    cExactSum otherCosts; // any other denominator, added the slow way
    for (const cHistoryEntry& entry : entries) {
        const auto* hand = std::get_if<cHandRecord>(&entry);
        if (!hand) {
            s.resets += std::get<cBalanceReset>(entry).cause == cBalanceReset::Cause::Reset;
            continue;
        }
        ++s.hands;
        s.net += hand->net;
        s.biggestWin = std::max(s.biggestWin, hand->net);
        s.won += hand->net > 0;
        s.pushed += hand->net == 0;
        s.lost += hand->net < 0;
        stakes.add(*hand);
        for (const cJudgedDecision& d : hand->decisions) {
            ++s.decisions;
            s.matched += !d.mistake();
            if (kUnit % d.cost.denominator() == 0)
                costUnits += hand->stake * d.cost.numerator() * (kUnit / d.cost.denominator());
            else
                otherCosts.add(d.cost, hand->stake);
        }
    }
    // The expectation is the stakes' worth under perfect play less the mistakes' cost, and luck is
    // the net less that.
    s.mistakeCost.add(cFraction(costUnits, kUnit));
    s.mistakeCost.add(otherCosts);
    stakes.addExpectedTo(s.expected, game);
    s.expected.subtract(s.mistakeCost);
    s.luck = cExactSum(s.net);
    s.luck.subtract(s.expected);
    return s;
}

std::array<cHandNameCount, kHandRankCount>
cHistoryStats::handNames(std::span<const cHistoryEntry> entries, const cGameAnalysis& game) {
    std::array<qint64, kHandRankCount> observed{};
    for (const cHistoryEntry& entry : entries)
        if (const auto* hand = std::get_if<cHandRecord>(&entry))
            ++observed[std::size_t(hand->rank)];
    return handNames(observed, game);
}

std::array<cHandNameCount, kHandRankCount>
cHistoryStats::handNames(const std::array<qint64, kHandRankCount>& observed,
                         const cGameAnalysis& game) {
    std::array<cHandNameCount, kHandRankCount> counts{};
    qint64 hands = 0;
    for (const qint64 n : observed)
        hands += n;
    for (int r = 0; r < kHandRankCount; ++r) {
        cHandNameCount& c = counts[std::size_t(r)];
        c.rank = HandRank(r);
        c.observed = observed[std::size_t(r)];
        // game.handCounts[r] of cGameAnalysis::kHands deals make this name, so hands x p is the
        // count fair cards give on average.
        const double p = double(game.handCounts[std::size_t(r)]) / double(cGameAnalysis::kHands);
        c.expected = double(hands) * p;
        const double spread = std::sqrt(double(hands) * p * (1.0 - p));
        // spread is 0 with no hands or when p is 0 or 1, and z is then left at 0.
        c.z = spread > 0 ? (double(c.observed) - c.expected) / spread : 0.0;
        c.zApplies = c.expected >= 10 && double(hands) - c.expected >= 10;
        c.chance =
            twoSidedTail(hands, c.observed, game.handCounts[std::size_t(r)], cGameAnalysis::kHands);
    }
    return counts;
}

std::vector<cBalancePoint> cHistoryStats::balanceSeries(std::span<const cHistoryEntry> entries,
                                                        const cGameAnalysis& game) {
    std::vector<cBalancePoint> points;
    points.reserve(entries.size() + 1);
    cBalanceLines lines(game);
    auto stepTo = [&](qint64 balance) {
        if (const auto point = lines.stepTo(balance))
            points.push_back(*point);
    };
    for (const cHistoryEntry& entry : entries) {
        if (const auto* reset = std::get_if<cBalanceReset>(&entry)) {
            stepTo(reset->balance);
            continue;
        }
        const cHandRecord& hand = std::get<cHandRecord>(entry);
        // Each hand first steps the lines to the balance it started from, balanceAfter less net,
        // so a jump becomes a step point before the hand's own point.
        stepTo(hand.balanceAfter - hand.net);
        points.push_back(lines.addHand(hand));
    }
    return points;
}

std::vector<cMistake> cHistoryStats::mistakes(std::span<const cHistoryEntry> entries) {
    std::vector<cMistake> list;
    // Numbers count hands only, from 1, as cHistoryDigest's s.hands does, so both give a mistake
    // the same hand number.
    qint64 number = 0;
    for (const cHistoryEntry& entry : entries) {
        const auto* hand = std::get_if<cHandRecord>(&entry);
        if (!hand)
            continue;
        addMistakes(*hand, ++number, list);
    }
    return list;
}

void cHistoryStats::addMistakes(const cHandRecord& hand, qint64 number,
                                std::vector<cMistake>& list) {
    // Decision d (0 or 1) is made with 3 + d cards showing. Bet 1 still stands at the second
    // decision only if the first choice was Ride.
    for (int d = 0; d < 2; ++d) {
        const cJudgedDecision& judged = hand.decisions[std::size_t(d)];
        if (!judged.mistake())
            continue;
        cMistake m;
        m.time = hand.time;
        m.hand = number;
        m.decision = d + 1;
        m.visibleCards = 3 + d;
        // Only the cards seen at that decision are copied; the rest keep -1.
        for (int c = 0; c < m.visibleCards; ++c)
            m.cards[std::size_t(c)] = hand.cards[std::size_t(c)];
        m.bet1Standing = d == 0 || hand.decisions[0].choice == Decision::Ride;
        m.choice = judged.choice;
        m.stake = hand.stake;
        m.cost = judged.cost;
        m.reason = judged.reason;
        list.push_back(m);
    }
}
