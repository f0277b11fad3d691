/*
 * Names a five-card hand by looking up each held card index in the deck and running yes/no tests
 * on the cards' suits and values. getHandName asks the tests from the best hand down, so a broad
 * test such as three of a kind only decides once the stricter tests above it have failed. Every
 * value test takes its own sorted copy of the five values from sortedValues, which sorts with the
 * merge sort kept here.
 */
#include "cHandEvaluator.h"

#include "HandNames.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

// Turns a hand position into the deck's card, and refuses an index outside the deck before that
// index is used to read m_deck.
const cCard& cHandEvaluator::cardAt(const Hand& hand, int position) const {
    const qint16 index = hand.at(position);
    if (index < 0 || index >= kDeckSize)
        throw std::out_of_range("hand position " + std::to_string(position) +
                                " holds no card index: " + std::to_string(index));
    return m_deck[index];
}

// Values come out ascending with aces as 1, so every matched set sits in adjacent positions and a
// pair of aces always fills positions 0 and 1.
cHandEvaluator::Values cHandEvaluator::sortedValues(const Hand& hand) const {
    Values s{};
    for (int i = 0; i < kHandSize; ++i)
        s[i] = cardAt(hand, i).getValue();
    sortHand(s);
    return s;
}

// The order matters: 5,5,5,9,9 also passes isThreeOfAKind and isTwoPair, and 7,7,7,7,2 passes both
// as well, so four of a kind and full house must be asked before them.
QString cHandEvaluator::getHandName(const Hand& hand) const {
    if (isFlush(hand)) {
        // isRoyal looks at values only; inside the flush and straight branches, that is enough to
        // make the hand a royal flush.
        if (isStraight(hand))
            return isRoyal(hand) ? HandNames::RoyalFlush : HandNames::StraightFlush;
        return HandNames::Flush;
    }
    if (isStraight(hand))
        return HandNames::Straight;
    if (isFourOfAKind(hand))
        return HandNames::FourOfAKind;
    if (isFullHouse(hand))
        return HandNames::FullHouse;
    if (isThreeOfAKind(hand))
        return HandNames::ThreeOfAKind;
    if (isTwoPair(hand))
        return HandNames::TwoPair;
    if (isTensOrBetter(hand))
        return HandNames::TensOrBetter;
    return HandNames::Nothing;
}

bool cHandEvaluator::isFlush(const Hand& hand) const {
    const qint16 suit = cardAt(hand, 0).getSuit();
    for (int i = 1; i < kHandSize; ++i)
        if (cardAt(hand, i).getSuit() != suit)
            return false;
    return true;
}

namespace {
bool isAceHighRun(const std::array<qint16, kHandSize>& s) {
    return s[0] == 1 && s[1] == 10 && s[2] == 11 && s[3] == 12 && s[4] == 13;
}
} // namespace

// Five consecutive sorted values already cover the ace-low straight 1,2,3,4,5. The ace-high
// straight sorts to 1,10,11,12,13 and needs its own check.
bool cHandEvaluator::isStraight(const Hand& hand) const {
    const Values s = sortedValues(hand);
    const bool run = s[1] == s[0] + 1 && s[2] == s[1] + 1 && s[3] == s[2] + 1 && s[4] == s[3] + 1;
    return run || isAceHighRun(s);
}

bool cHandEvaluator::isRoyal(const Hand& hand) const {
    return isAceHighRun(sortedValues(hand));
}

// After sorting, four equal values fill either positions 0..3 or positions 1..4.
bool cHandEvaluator::isFourOfAKind(const Hand& hand) const {
    const Values s = sortedValues(hand);
    return (s[0] == s[1] && s[1] == s[2] && s[2] == s[3]) ||
           (s[1] == s[2] && s[2] == s[3] && s[3] == s[4]);
}

// Either three then two, as in 4,4,4,9,9, or two then three, as in 4,4,9,9,9.
bool cHandEvaluator::isFullHouse(const Hand& hand) const {
    const Values s = sortedValues(hand);
    return (s[0] == s[1] && s[1] == s[2] && s[3] == s[4]) ||
           (s[0] == s[1] && s[2] == s[3] && s[3] == s[4]);
}

bool cHandEvaluator::isThreeOfAKind(const Hand& hand) const {
    const Values s = sortedValues(hand);
    return (s[0] == s[1] && s[1] == s[2]) || (s[1] == s[2] && s[2] == s[3]) ||
           (s[2] == s[3] && s[3] == s[4]);
}

// The odd card sits last, in the middle or first: 3,3,7,7,9, then 3,3,7,9,9, then 3,7,7,9,9. Full
// houses and four of a kind match too, which getHandName settles by asking about them first.
bool cHandEvaluator::isTwoPair(const Hand& hand) const {
    const Values s = sortedValues(hand);
    return (s[0] == s[1] && (s[2] == s[3] || s[3] == s[4])) || (s[1] == s[2] && s[3] == s[4]);
}

// Any adjacent equal pair above 9 counts, which means tens through kings, and aces are checked
// apart because they sort low. A pair of nines returns false.
bool cHandEvaluator::isTensOrBetter(const Hand& hand) const {
    const Values s = sortedValues(hand);
    if (s[0] == 1 && s[1] == 1) // aces sort to the front
        return true;
    for (int i = 0; i < kHandSize - 1; ++i)
        if (s[i] == s[i + 1] && s[i] > 9)
            return true;
    return false;
}

// Sorts indices 0..4 only, so values must hold at least five entries.
void cHandEvaluator::sortHand(std::span<qint16> values) {
    MergeSort(values, 0, 4);
}

// Splits at the midpoint, rounding down: 0..4 becomes 0..2 and 3..4, then 0..2 becomes 0..1 and
// 2..2.
void cHandEvaluator::MergeSort(std::span<qint16> values, qint32 beginning, qint32 ending) {
    if (beginning >= ending)
        return;
    const qint32 middle = (beginning + ending) / 2;
    MergeSort(values, beginning, middle);
    MergeSort(values, middle + 1, ending);
    Merge(values, beginning, middle, ending);
}

void cHandEvaluator::Merge(std::span<qint16> values, qint32 beginning, qint32 middle,
                           qint32 ending) {
    // Hands are five cards: keep their copy on the stack, larger runs on the heap.
    const std::size_t count = std::size_t(ending - beginning + 1);
    std::array<qint16, 16> local{};
    std::vector<qint16> heap;
    qint16* temporary = local.data();
    if (count > local.size()) {
        heap.resize(count);
        temporary = heap.data();
    }
    // The copy comes first because the merge writes back into values over entries it still has to
    // read.
    std::copy(values.begin() + beginning, values.begin() + ending + 1, temporary);
    // The copy starts at beginning, not at 0, so tmp shifts each range index before reading.
    auto tmp = [&](qint32 i) { return temporary[i - beginning]; };
    qint32 i = beginning, j = middle + 1, k = beginning;
    while (i <= middle && j <= ending) {
        if (tmp(i) > tmp(j))
            values[k++] = tmp(j++);
        else
            values[k++] = tmp(i++); // ties take the left run first: stable
    }
    // By now one run is used up, so at most one of these tails runs, and its values are already in
    // order.
    while (i <= middle)
        values[k++] = tmp(i++);
    while (j <= ending)
        values[k++] = tmp(j++);
}
