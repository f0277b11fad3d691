#include "cGameAnalysis.h"

#include "CardSetIndex.h"
#include "cFastEvaluator.h"
#include "cLuckSpread.h"
#include "cRankPay.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
QString percent(double fraction, int decimals) {
    return QString::number(100.0 * fraction, 'f', decimals) + QStringLiteral(" %");
}
} // namespace

const cGameAnalysis& cGameAnalysis::shared() {
    static const cGameAnalysis analysis = compute();
    return analysis;
}

cGameAnalysis cGameAnalysis::compute() {
    static_assert(CardSetIndex::kFourCardSets == kFourCardSets);
    static_assert(CardSetIndex::kThreeCardSets == kThreeCardSets);
    const cRankPay::PerRank& net = cRankPay::mainNets();
    const cRankPay::PerRank& bonus = cRankPay::bonuses();
    cGameAnalysis result;

    // Every hand is named once and counted towards each of its five sets of
    // four cards: what one bet nets over the 48 last cards of a set, the
    // bonus they pay, and the sums the spread of luck needs.
    std::vector<cLuckSpread::LastCards> last(kFourCardSets);
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int e = d + 1; e < 52; ++e) {
                        const HandRank rank = cFastEvaluator::rank(a, b, c, d, e);
                        ++result.handCounts[std::size_t(rank)];
                        const qint32 m = net[std::size_t(rank)];
                        const qint32 paid = bonus[std::size_t(rank)];
                        for (const int i : {CardSetIndex::ofSorted(a, b, c, d),
                                            CardSetIndex::ofSorted(a, b, c, e),
                                            CardSetIndex::ofSorted(a, b, d, e),
                                            CardSetIndex::ofSorted(a, c, d, e),
                                            CardSetIndex::ofSorted(b, c, d, e)}) {
                            cLuckSpread::LastCards& sums = last[std::size_t(i)];
                            sums.net += m;
                            sums.netSquare += m * m;
                            sums.bonus += paid;
                            sums.bonusSquare += paid * paid;
                            sums.product += m * paid;
                        }
                    }
    for (const cLuckSpread::LastCards& sums : last) {
        result.secondRides += sums.net > 0;
        result.secondEither += sums.net == 0;
    }

    // The first decision from the second's values: riding bet 1 adds one
    // stake to every outcome, and bet 2 rides exactly where its sum is positive.
    qint64 total = 0, wager = 0, squares = 0;
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c) {
                qint64 ride = 0, down = 0, wagerIfRide = 0, wagerIfDown = 0;
                qint64 squaresIfRide = 0, squaresIfDown = 0, bet2Rides = 0;
                for (int f = 0; f < 52; ++f) {
                    if (f == a || f == b || f == c)
                        continue;
                    const cLuckSpread::LastCards& sums =
                        last[std::size_t(CardSetIndex::withFourth(a, b, c, f))];
                    const qint64 s = sums.net, q = sums.netSquare;
                    const qint64 bet2 = s > 0 ? 1 : 0;
                    ride += 2 * s + bet2 * s;
                    down += s + bet2 * s;
                    wagerIfRide += 2 + bet2;
                    wagerIfDown += 1 + bet2;
                    squaresIfRide += (2 + bet2) * (2 + bet2) * q;
                    squaresIfDown += (1 + bet2) * (1 + bet2) * q;
                    bet2Rides += bet2;
                }
                const bool bet1Rides = ride > down;
                result.firstRides += bet1Rides;
                result.firstEither += ride == down;
                result.bothRide += bet1Rides ? bet2Rides : 0;
                total += std::max(ride, down);
                wager += bet1Rides ? wagerIfRide : wagerIfDown;
                squares += bet1Rides ? squaresIfRide : squaresIfDown;
            }
    const qint64 paths = kThreeCardSets * 49 * 48;
    result.expectedNet = cFraction(total, paths).reduced();
    result.averageWager = cFraction(wager, kThreeCardSets * 49).reduced();
    result.meanSquare = cFraction(squares, paths).reduced();

    qint64 bonusPaid = 0;
    for (int r = 0; r < kHandRankCount; ++r)
        bonusPaid += result.handCounts[r] * cRankPay::bonuses()[r];
    result.bonusReturn = cFraction(bonusPaid, kHands).reduced();
    result.luckSpread = std::make_shared<const cLuckSpread>(std::move(last));
    return result;
}

double cGameAnalysis::standardDeviation() const {
    const double mean = expectedNet.toDouble();
    return std::sqrt(meanSquare.toDouble() - mean * mean);
}

QStringList cGameAnalysis::report() const {
    const double edge = expectedNet.toDouble();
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
        QStringLiteral("Bonus bet: returns %1 per credit (%2), an edge of %3")
            .arg(bonusReturn.toString(), percent(bonusReturn.toDouble(), 2),
                 percent(1.0 - bonusReturn.toDouble(), 2)),
        QStringLiteral("Final hands of %1:").arg(kHands),
    };
    for (int r = 0; r < kHandRankCount; ++r)
        lines << QStringLiteral("  %1 %2 %3")
                     .arg(QString(HandNames::All[r]), -16)
                     .arg(handCounts[r], 8)
                     .arg(percent(double(handCounts[r]) / double(kHands), 4), 10);
    return lines;
}
