/*
 * Builds the table that maps every set of three or four cards to its kind, and asks the coach once
 * per kind. canonicalCards turns any set into its kind's representative. The constructor walks
 * every set once, numbers each representative the first time it is met, and stores each set's kind
 * by colex index, so kindOf is a single lookup. Each kind's advice is kept as a difference over a
 * denominator, which cost and isCloseCall read.
 */
#include "cDecisionKinds.h"

#include "coach/CardSetIndex.h"
#include "coach/cCoach.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {
// The set with its suits renumbered by their patterns of values, largest
// first, ascending; unused places stay -1.
std::array<qint16, 4> canonicalCards(std::span<const qint16> cards) {
    // One 13-bit mask per suit, with bit v set when the set holds value v of that suit; card c has
    // suit c / 13 and value c % 13.
    std::array<quint32, 4> patterns{};
    for (const qint16 c : cards)
        patterns[std::size_t(c / 13)] |= 1u << (c % 13);
    // Sorting the masks in descending order forgets which suit held which pattern. Example: cards
    // 7, 15 and 16 give mask 128 for suit 0 and 12 for suit 1; sorted, they are 128, 12, 0, 0, so
    // the renumbered cards are 7, 15 and 16. Equal masks are interchangeable, so ties give the
    // same result.
    std::sort(patterns.begin(), patterns.end(), std::greater<>());
    std::array<qint16, 4> result{-1, -1, -1, -1};
    std::size_t n = 0;
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 0; value < 13; ++value)
            if (patterns[std::size_t(suit)] & (1u << value))
                result[n++] = qint16(suit * 13 + value);
    return result; // suit by suit and value by value: already ascending
}

// The size picks the three- or four-card index, so the -1 in the fourth place is never read for
// three cards.
int indexOf(const std::array<qint16, 4>& sorted, std::size_t size) {
    return size == 3 ? CardSetIndex::ofSorted(sorted[0], sorted[1], sorted[2])
                     : CardSetIndex::ofSorted(sorted[0], sorted[1], sorted[2], sorted[3]);
}
} // namespace

cFraction cDecisionKinds::Kind::cost() const {
    // The absolute value gives the same cost whichever choice is the better one.
    return cFraction(std::llabs(difference), denominator);
}

int cDecisionKinds::canonicalIndex(std::span<const qint16> cards) {
    return indexOf(canonicalCards(cards), cards.size());
}

cDecisionKinds::cDecisionKinds()
    : m_ofThree(CardSetIndex::kThreeCardSets), m_ofFour(CardSetIndex::kFourCardSets) {
    // Each set in turn: its representative's number, a new kind the first
    // time that representative is met.
    auto number = [this](qint32& kindOfSet, std::span<const qint16> set,
                         std::vector<qint32>& idOfRepresentative) {
        const std::array<qint16, 4> canonical = canonicalCards(set);
        const int representative = indexOf(canonical, set.size());
        qint32& id = idOfRepresentative[std::size_t(representative)];
        // -1 marks a representative not met yet. The new kind takes the next number, so kinds are
        // numbered from 0 in the order they are first met.
        if (id < 0) {
            id = qint32(m_kinds.size());
            Kind kind;
            kind.cards = canonical;
            kind.visible = int(set.size());
            m_kinds.push_back(kind);
        }
        // members ends as the number of sets that map to the kind.
        ++m_kinds[std::size_t(id)].members;
        kindOfSet = id;
    };
    {
        std::vector<qint32> ids(CardSetIndex::kThreeCardSets, -1);
        // Nested loops with a < b < c reach each set exactly once, already sorted as ofSorted
        // requires.
        for (qint16 a = 0; a < 52; ++a)
            for (qint16 b = a + 1; b < 52; ++b)
                for (qint16 c = b + 1; c < 52; ++c)
                    number(m_ofThree[std::size_t(CardSetIndex::ofSorted(a, b, c))],
                           std::array<qint16, 3>{a, b, c}, ids);
        // This count is taken before any four-card set is numbered, so every kind below it is a
        // three-card kind; isFirstDecision relies on this order.
        m_threeCardKinds = count();
    }
    {
        // Four-card representatives use their own index range, so they need a separate table of
        // first-met numbers.
        std::vector<qint32> ids(CardSetIndex::kFourCardSets, -1);
        for (qint16 a = 0; a < 52; ++a)
            for (qint16 b = a + 1; b < 52; ++b)
                for (qint16 c = b + 1; c < 52; ++c)
                    for (qint16 d = c + 1; d < 52; ++d)
                        number(m_ofFour[std::size_t(CardSetIndex::ofSorted(a, b, c, d))],
                               std::array<qint16, 4>{a, b, c, d}, ids);
    }
    // Bet 1 adds as much to both choices of the second decision, so the
    // difference and the advice are the same whether or not it stands.
    for (Kind& kind : m_kinds) {
        // The representative stands for every set of its kind, so a single call to the coach
        // grades them all.
        const cAdvice advice = cCoach::advise(kind.shown());
        kind.difference = advice.ride - advice.takeDown;
        kind.denominator = advice.denominator;
        kind.best = advice.best;
    }
}

int cDecisionKinds::kindOf(std::span<const qint16> cards) const {
    if (cards.size() == 3)
        return m_ofThree[std::size_t(CardSetIndex::of(cards[0], cards[1], cards[2]))];
    return m_ofFour[std::size_t(CardSetIndex::of(cards[0], cards[1], cards[2], cards[3]))];
}

bool cDecisionKinds::isCloseCall(int kind) const {
    const Kind& k = m_kinds[std::size_t(kind)];
    const qint64 gap = std::llabs(k.difference);
    // This tests |difference| / denominator < 3/20 by cross-multiplying, which assumes a positive
    // denominator. Example: a difference of 1 over 10 gives 20 < 30, which is a close call; a gap
    // of 0 (worth the same either way) is excluded.
    return gap > 0 && gap * kCloseCallDenominator < kCloseCallNumerator * k.denominator;
}
