/*
 * Works out how far one hand's luck can stray. The constructor walks each sorted set of three
 * cards over its 49 fourth cards. For each set it keeps the fourth card's variance numerators for
 * each first choice, and across all sets it keeps six deal-level variances and covariances,
 * divided once into doubles. parts() adds the last card's share from the four-card entry.
 * variance() weights the parts by the credits on each bet. Both only read.
 */
#include "cLuckSpread.h"

#include "CardSetIndex.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {
// Divides in long double because the deal sums can pass 64 bits; only the quotient is rounded to
// double.
double quotient(__int128 numerator, __int128 denominator) {
    return double(static_cast<long double>(numerator) / static_cast<long double>(denominator));
}
} // namespace

cLuckSpread::cLuckSpread(std::vector<LastCards> lastCards,
                         const std::vector<ThreeCardRank>& threeCards,
                         const std::array<qint64, kThreeCardRankCount>& threeCardBack)
    : m_lastCards(std::move(lastCards)), m_fourthCard(CardSetIndex::kThreeCardSets) {
    // Lookups below index these tables by CardSetIndex, so a table of another length is refused
    // here rather than read out of range.
    if (m_lastCards.size() != std::size_t(CardSetIndex::kFourCardSets) ||
        threeCards.size() != std::size_t(CardSetIndex::kThreeCardSets))
        throw std::invalid_argument("one entry per set of four cards and of three is needed");
    // For every set of three cards, over its 49 fourth cards: x is what the
    // hand is then worth in 48ths of a stake (bet 1 as chosen, bet 2 riding
    // only where it nets more than nothing), y the bonus it then expects in
    // 48ths of a credit. Over the sets, u is the set's worth with the better
    // first choice and t its expected bonus, both in 2352nds; w what its three
    // cards return to the 3 Card Bonus, in the same 2352nds.
    __int128 sumU = 0, sumUU = 0, sumT = 0, sumTT = 0, sumUT = 0;
    __int128 sumW = 0, sumWW = 0, sumUW = 0, sumTW = 0;
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c) {
                std::array<qint64, 2> x{}, xx{}, xy{};
                qint64 y = 0, yy = 0;
                for (int f = 0; f < 52; ++f) {
                    if (f == a || f == b || f == c)
                        continue;
                    const LastCards& last =
                        m_lastCards[std::size_t(CardSetIndex::withFourth(a, b, c, f))];
                    // The second bet rides only when the four cards' 48-card total is positive.
                    // With net -10, v is -10 with bet 3 alone standing, or -20 with bet 1 riding.
                    // With net 6, v is 12, or 18.
                    const qint64 bet2 = std::max<qint64>(last.net, 0);
                    for (int rides = 0; rides < 2; ++rides) {
                        const qint64 v = (1 + rides) * qint64(last.net) + bet2;
                        x[rides] += v;
                        xx[rides] += v * v;
                        xy[rides] += v * last.bonus;
                    }
                    y += last.bonus;
                    yy += qint64(last.bonus) * last.bonus;
                }
                FourthCard& fourth = m_fourthCard[std::size_t(CardSetIndex::ofSorted(a, b, c))];
                for (int rides = 0; rides < 2; ++rides) {
                    // 49 times the sum of squares less the squared sum is 49 x 49 times the
                    // variance; with v in 48ths, that is a numerator over kDenominator.
                    fourth.main[rides] = 49 * xx[rides] - x[rides] * x[rides];
                    fourth.cross[rides] = 49 * xy[rides] - x[rides] * y;
                }
                fourth.bonus = 49 * yy - y * y;
                // The first choice is judged by its total over the fourth cards, so u keeps
                // whichever of ride or take down is worth more for this set.
                const __int128 u = std::max(x[0], x[1]);
                sumU += u;
                sumUU += u * u;
                sumT += y;
                sumTT += __int128(y) * y;
                sumUT += u * y;
                const std::size_t set = std::size_t(CardSetIndex::ofSorted(a, b, c));
                // The per-credit return is multiplied by 49 x 48 so that w is in the same 2352nds
                // as u and t and can share their sums.
                const __int128 w = 49 * 48 * threeCardBack[std::size_t(threeCards[set])];
                sumW += w;
                sumWW += w * w;
                sumUW += u * w;
                sumTW += __int128(y) * w;
            }
    const __int128 sets = CardSetIndex::kThreeCardSets;
    // sets x sum of squares less the squared sum is sets squared times 2352 squared times the
    // variance, and 2352 squared is kDenominator.
    const __int128 denominator = sets * sets * kDenominator;
    m_dealMain = quotient(sets * sumUU - sumU * sumU, denominator);
    m_dealCross = quotient(sets * sumUT - sumU * sumT, denominator);
    m_dealBonus = quotient(sets * sumTT - sumT * sumT, denominator);
    m_dealThree = quotient(sets * sumWW - sumW * sumW, denominator);
    m_dealMainThree = quotient(sets * sumUW - sumU * sumW, denominator);
    m_dealBonusThree = quotient(sets * sumTW - sumT * sumW, denominator);
}

cLuckSpread::Parts cLuckSpread::parts(std::span<const qint16> cards, Decision first,
                                      Decision second) const {
    if (cards.size() < 4)
        throw std::invalid_argument("the spread of luck needs the hand's first four cards");
    for (std::size_t i = 0; i < 4; ++i) {
        if (cards[i] < 0 || cards[i] > 51)
            throw std::invalid_argument("a card of the hand is not a card of the deck");
        for (std::size_t j = 0; j < i; ++j)
            if (cards[j] == cards[i])
                throw std::invalid_argument("a card of the hand turns up twice");
    }
    // standing counts the main bets still out: bet 3, plus each bet that rides, so riding bet 1
    // and taking down bet 2 gives 2. The fourth card's share looks at the first choice only,
    // because its surprise assumes the better second choice.
    const int rides = first == Decision::Ride ? 1 : 0;
    const qint64 standing = 1 + rides + (second == Decision::Ride ? 1 : 0);
    const FourthCard& fourth =
        m_fourthCard[std::size_t(CardSetIndex::of(cards[0], cards[1], cards[2]))];
    const LastCards& last =
        m_lastCards[std::size_t(CardSetIndex::of(cards[0], cards[1], cards[2], cards[3]))];
    // The last card's share is over 48 x 48; 49 x 49 brings it to kDenominator.
    constexpr qint64 scale = 49 * 49;
    const qint64 net = last.net, bonus = last.bonus;
    Parts p;
    p.main = fourth.main[rides] +
             scale * standing * standing * (48 * qint64(last.netSquare) - net * net);
    p.cross = fourth.cross[rides] + scale * standing * (48 * qint64(last.product) - net * bonus);
    p.bonus = fourth.bonus + scale * (48 * qint64(last.bonusSquare) - bonus * bonus);
    return p;
}

double cLuckSpread::variance(qint16 stake, qint64 bonusCredits, qint64 threeCardCredits,
                             std::span<const qint16> cards, Decision first, Decision second) const {
    const Parts p = parts(cards, first, second);
    const double s = stake, c = double(bonusCredits), t = double(threeCardCredits),
                 k = double(kDenominator);
    // This is the variance of stake x main plus bonus credits x bonus plus three-card credits x 3
    // Card Bonus, expanded into squares and doubled covariances. The 3 Card Bonus has deal terms
    // only.
    return s * s * (m_dealMain + double(p.main) / k) +
           2 * s * c * (m_dealCross + double(p.cross) / k) +
           c * c * (m_dealBonus + double(p.bonus) / k) + t * t * m_dealThree +
           2 * s * t * m_dealMainThree + 2 * c * t * m_dealBonusThree;
}
