/*
 * Builds the one shared set of deal counts by walking every sorted five-card hand exactly once,
 * nested inside the loops over each sorted set of three cards. The function-local static means the
 * counting runs only on the first call.
 */
#include "cDealCounts.h"

#include "CardSetIndex.h"
#include "cards/cFastEvaluator.h"

const cDealCounts& cDealCounts::shared() {
    static const cDealCounts counts = [] {
        cDealCounts c;
        c.lastCards.resize(std::size_t(CardSetIndex::kFourCardSets));
        c.threeCardRanks.resize(std::size_t(CardSetIndex::kThreeCardSets));
        // Every hand is named once and counted towards each of its five sets
        // of four cards, whose last card it is.
        for (int a = 0; a < 52; ++a)
            for (int b = a + 1; b < 52; ++b)
                for (int cc = b + 1; cc < 52; ++cc) {
                    // Three-card figures are recorded at the third loop level, so each of the
                    // 22,100 sets is counted once rather than once per hand.
                    const ThreeCardRank three = threeCardRank(a, b, cc);
                    c.threeCardRanks[std::size_t(CardSetIndex::ofSorted(a, b, cc))] = three;
                    ++c.threeCardHands[std::size_t(three)];
                    for (int d = cc + 1; d < 52; ++d)
                        for (int e = d + 1; e < 52; ++e) {
                            const std::size_t rank =
                                std::size_t(cFastEvaluator::rank(a, b, cc, d, e));
                            ++c.hands[rank];
                            // These are the hand's five subsets of four cards. Each row gets this
                            // rank once for each of its 48 possible fifth cards.
                            for (const int i : {CardSetIndex::ofSorted(a, b, cc, d),
                                                CardSetIndex::ofSorted(a, b, cc, e),
                                                CardSetIndex::ofSorted(a, b, d, e),
                                                CardSetIndex::ofSorted(a, cc, d, e),
                                                CardSetIndex::ofSorted(b, cc, d, e)})
                                ++c.lastCards[std::size_t(i)][rank];
                        }
                }
        return c;
    }();
    return counts;
}
