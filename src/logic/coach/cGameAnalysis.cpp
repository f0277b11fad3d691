/*
 * Works out a table's figures under perfect play from the shared deal counts. It decides the
 * second decision for every set of four cards, then the first decision for every set of three
 * using those values. It also computes the expected net, average wager and mean square over every
 * path, and the side bets' returns. Each result is computed once and returned by reference: the
 * standard rules' figures are held in one static, and other rules' figures in a map guarded by a
 * mutex. Sums that can pass 64 bits are kept in 128 bits and brought back into cFraction by
 * reducing.
 */
#include "cGameAnalysis.h"

#include "CardSetIndex.h"
#include "cDealCounts.h"
#include "cLuckSpread.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

namespace {
__int128 gcd(__int128 a, __int128 b) {
    // Working on magnitudes keeps the divisor positive, so dividing by it preserves the
    // denominator's sign.
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const __int128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Sums over every deal can pass 64 bits with a generous pay table; their
// fractions come back within 64 bits once reduced.
cFraction reducedFraction(__int128 numerator, __int128 denominator) {
    const __int128 divisor = numerator == 0 ? denominator : gcd(numerator, denominator);
    numerator /= divisor;
    denominator /= divisor;
    constexpr __int128 top = std::numeric_limits<qint64>::max();
    // Only the numerator can carry a sign here, which is why it alone gets the two-sided check.
    if (numerator > top || numerator < -top || denominator > top)
        throw std::overflow_error("a figure of the game does not fit 64 bits");
    return cFraction(qint64(numerator), qint64(denominator));
}

QString percent(double fraction, int decimals) {
    // percent(0.0512, 2) gives "5.12 %".
    return QString::number(100.0 * fraction, 'f', decimals) + QStringLiteral(" %");
}
} // namespace

const cGameAnalysis& cGameAnalysis::shared() {
    static const cGameAnalysis analysis = compute();
    return analysis;
}

const cGameAnalysis& cGameAnalysis::of(cRulesBook::Id rules) {
    if (rules == cRulesBook::kStandard)
        return shared();
    // Kept for good: a hand refers to its rules' figures for as long as the
    // program runs, and a player meets a handful of tables at most.
    static QMutex lock;
    static std::map<cRulesBook::Id, std::unique_ptr<const cGameAnalysis>> known;
    const QMutexLocker locked(&lock);
    // For rules not seen before, operator[] inserts an empty pointer, which is filled while the
    // lock is still held, so concurrent callers asking for the same rules compute it only once.
    std::unique_ptr<const cGameAnalysis>& analysis = known[rules];
    if (!analysis)
        analysis = std::make_unique<const cGameAnalysis>(compute(cRulesBook::rules(rules)));
    // The reference remains valid after unlocking because entries are never removed and the owned
    // object never moves.
    return *analysis;
}

cGameAnalysis cGameAnalysis::compute(const cRules& rules) {
    static_assert(CardSetIndex::kFourCardSets == kFourCardSets);
    static_assert(CardSetIndex::kThreeCardSets == kThreeCardSets);
    const cDealCounts& counts = cDealCounts::shared();
    std::array<qint64, kHandRankCount> net{}, bonus{};
    // For each final hand, net holds what one bet nets and bonus holds what the bonus bet pays,
    // both under these rules.
    for (int r = 0; r < kHandRankCount; ++r) {
        net[std::size_t(r)] = rules.mainNet(HandRank(r));
        bonus[std::size_t(r)] = rules.bonusPay(HandRank(r));
    }
    cGameAnalysis result;
    result.rules = rules;
    result.handCounts = counts.hands;
    result.threeCardCounts = counts.threeCardHands;

    // What one bet nets over the 48 last cards of each set of four, the bonus
    // they pay, and the sums the spread of luck needs.
    std::vector<cLuckSpread::LastCards> last(kFourCardSets);
    auto second = std::make_shared<std::vector<CoachAction>>(std::size_t(kFourCardSets));
    for (std::size_t i = 0; i < last.size(); ++i) {
        cLuckSpread::LastCards& sums = last[i];
        for (std::size_t r = 0; r < std::size_t(kHandRankCount); ++r) {
            const qint64 n = counts.lastCards[i][r];
            if (n == 0)
                continue;
            const qint64 m = net[r], paid = bonus[r];
            // Each sum weights a final hand by how many of the 48 last cards make it. For example,
            // 3 last cards making a hand that nets 2 add 6 to net and 12 to netSquare.
            sums.net += n * m;
            sums.netSquare += n * m * m;
            sums.bonus += n * paid;
            sums.bonusSquare += n * paid * paid;
            sums.product += n * m * paid;
        }
        // A positive sum means riding bet 2 gains on average. A sum of zero is counted as Either.
        result.secondRides += sums.net > 0;
        result.secondEither += sums.net == 0;
        (*second)[i] = sums.net > 0    ? CoachAction::Ride
                       : sums.net == 0 ? CoachAction::Either
                                       : CoachAction::TakeDown;
    }

    // The first decision from the second's values: riding bet 1 adds one
    // stake to every outcome, and bet 2 rides exactly where its sum is positive.
    auto first = std::make_shared<std::vector<CoachAction>>(std::size_t(kThreeCardSets));
    __int128 total = 0, squares = 0;
    qint64 wager = 0;
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c) {
                qint64 ride = 0, down = 0, wagerIfRide = 0, wagerIfDown = 0, bet2Rides = 0;
                __int128 squaresIfRide = 0, squaresIfDown = 0;
                // Each of the 49 possible fourth cards is equally likely, so plain sums over them
                // are enough to compare the two choices.
                for (int f = 0; f < 52; ++f) {
                    if (f == a || f == b || f == c)
                        continue;
                    const cLuckSpread::LastCards& sums =
                        last[std::size_t(CardSetIndex::withFourth(a, b, c, f))];
                    const qint64 s = sums.net, q = sums.netSquare;
                    const qint64 bet2 = s > 0 ? 1 : 0;
                    // Taking bet 1 down leaves one bet, plus bet 2 where it rides; riding bet 1
                    // adds one more bet. With s = 10, riding gives 30 and taking down gives 20.
                    ride += 2 * s + bet2 * s;
                    down += s + bet2 * s;
                    wagerIfRide += 2 + bet2;
                    wagerIfDown += 1 + bet2;
                    // Every standing bet nets the same multiple, so the squared net scales with
                    // the square of the bet count: three bets give 9 times q.
                    squaresIfRide += __int128((2 + bet2) * (2 + bet2)) * q;
                    squaresIfDown += __int128((1 + bet2) * (1 + bet2)) * q;
                    bet2Rides += bet2;
                }
                // A tie is recorded as Either, but because bet1Rides is then false, the totals,
                // wager and squares follow the taken-down path.
                const bool bet1Rides = ride > down;
                (*first)[std::size_t(CardSetIndex::ofSorted(a, b, c))] =
                    ride == down ? CoachAction::Either
                                 : (bet1Rides ? CoachAction::Ride : CoachAction::TakeDown);
                result.firstRides += bet1Rides;
                result.firstEither += ride == down;
                // For each set where bet 1 rides, this adds how many of its 49 fourth cards let
                // bet 2 ride as well.
                result.bothRide += bet1Rides ? bet2Rides : 0;
                total += std::max(ride, down);
                wager += bet1Rides ? wagerIfRide : wagerIfDown;
                squares += bet1Rides ? squaresIfRide : squaresIfDown;
            }
    // There is one path per set of three, fourth card and last card: 22,100 x 49 x 48. Because
    // total already sums over the 48 last cards, dividing by paths gives stakes per hand.
    const qint64 paths = kThreeCardSets * 49 * 48;
    result.expectedNet = reducedFraction(total, paths);
    // The wager was summed once per fourth card, not per last card, so it is divided by 22,100 x
    // 49 only.
    result.averageWager = cFraction(wager, kThreeCardSets * 49).reduced();
    result.meanSquare = reducedFraction(squares, paths);
    result.firstChoices = std::move(first);
    result.secondChoices = std::move(second);

    qint64 bonusPaid = 0;
    for (int r = 0; r < kHandRankCount; ++r)
        bonusPaid += result.handCounts[std::size_t(r)] * bonus[std::size_t(r)];
    // Bonus pays are averaged over all 2,598,960 hands, each dealt once in the counts.
    result.bonusReturn = cFraction(bonusPaid, kHands).reduced();
    // Per credit of the 3 Card Bonus: what each set of three cards returns.
    std::array<qint64, kThreeCardRankCount> threeCardBack{};
    if (rules.threeCard) {
        qint64 back = 0;
        for (int k = 0; k < kThreeCardRankCount; ++k) {
            const qint32 odds = rules.threeCardNet(ThreeCardRank(k));
            // A negative value from threeCardNet is counted as returning nothing; otherwise the
            // credit placed comes back along with the odds, so odds of 1 return 2.
            threeCardBack[std::size_t(k)] = odds >= 0 ? qint64(odds) + 1 : 0;
            back += result.threeCardCounts[std::size_t(k)] * threeCardBack[std::size_t(k)];
        }
        // Without the side bet, threeCardReturn stays at zero and threeCardBack stays all zeros.
        result.threeCardReturn = cFraction(back, kThreeCardSets).reduced();
    }
    result.luckSpread =
        std::make_shared<const cLuckSpread>(std::move(last), counts.threeCardRanks, threeCardBack);
    result.expectedNetValue = result.expectedNet.toDouble();
    result.bonusReturnValue = result.bonusReturn.toDouble();
    result.threeCardReturnValue = result.threeCardReturn.toDouble();
    return result;
}

cGameAnalysis::cChanges cGameAnalysis::changesFrom(const cGameAnalysis& other) const {
    cChanges changes;
    // The comparison goes position by position, since compute gives every vector one entry per
    // set, in CardSetIndex order.
    for (std::size_t i = 0; i < firstChoices->size(); ++i)
        changes.first += (*firstChoices)[i] != (*other.firstChoices)[i];
    for (std::size_t i = 0; i < secondChoices->size(); ++i)
        changes.second += (*secondChoices)[i] != (*other.secondChoices)[i];
    return changes;
}

double cGameAnalysis::standardDeviation() const {
    const double mean = expectedNet.toDouble();
    // This is the variance taken as the mean square less the squared mean.
    return std::sqrt(meanSquare.toDouble() - mean * mean);
}

QStringList cGameAnalysis::report() const {
    const double edge = expectedNet.toDouble();
    // For example, share(3, 4) reads "3 of 4 (75.000 %)".
    auto share = [](qint64 part, qint64 whole) {
        return QStringLiteral("%1 of %2 (%3)")
            .arg(part)
            .arg(whole)
            .arg(percent(double(part) / double(whole), 3));
    };
    QStringList lines{
        QStringLiteral("House edge, as the expected net per hand: %1 of a stake (%2)")
            .arg(expectedNet.toSignedString(), percent(edge, 4)),
        QStringLiteral("Expected net per stake wagered: %1").arg(percent(edgePerWager(), 4)),
        QStringLiteral("Bet 1 rides: %1 three-card sets").arg(share(firstRides, kThreeCardSets)),
        QStringLiteral("Bet 2 rides: %1 four-card sets; worth the same either way: %2 (taken "
                       "down)")
            .arg(share(secondRides, kFourCardSets))
            .arg(secondEither),
        QStringLiteral("Both ride: %1 second decisions").arg(share(bothRide, kThreeCardSets * 49)),
        QStringLiteral("Average final wager: %1 stakes (%2)")
            .arg(averageWager.toString())
            .arg(averageWager.toDouble(), 0, 'f', 4),
        QStringLiteral("Standard deviation per hand: %1 stakes")
            .arg(standardDeviation(), 0, 'f', 4),
    };
    auto sideBet = [](const char* name, const cFraction& back) {
        return QStringLiteral("%1: returns %2 per credit (%3), an edge of %4")
            .arg(QLatin1String(name), back.toString(), percent(back.toDouble(), 2),
                 percent(1.0 - back.toDouble(), 2));
    };
    // The bonus line always appears, while the 3 Card Bonus line appears only when the rules offer
    // it.
    lines << (rules.bonus ? sideBet("Bonus bet", bonusReturn)
                          : QStringLiteral("Bonus bet: not offered"));
    if (rules.threeCard)
        lines << sideBet("3 Card Bonus", threeCardReturn);
    lines << QStringLiteral("Final hands of %1:").arg(kHands);
    for (int r = 0; r < kHandRankCount; ++r)
        lines << QStringLiteral("  %1 %2 %3")
                     .arg(QString(HandNames::All[r]), -16)
                     .arg(handCounts[r], 8)
                     .arg(percent(double(handCounts[r]) / double(kHands), 4), 10);
    return lines;
}
