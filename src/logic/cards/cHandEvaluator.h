#pragma once

#include "Deck.h"

#include <QString>
#include <span>

// Names a five-card hand with a fixed sequence of yes/no tests. Every test but
// the flush test sorts its own copy of the five values (ace = 1) and compares
// positions; the order in getHandName() makes each name exact although the
// later tests are broad on their own.
class cHandEvaluator {
public:
    explicit cHandEvaluator(const Deck& deck) : m_deck(deck) {}

    // Positions 0..4 must hold card indices 0..51; anything else throws
    // std::out_of_range rather than naming a hand that was never dealt.
    QString getHandName(const Hand& hand) const;

    bool isFlush(const Hand& hand) const;
    bool isStraight(const Hand& hand) const;
    bool isRoyal(const Hand& hand) const;
    bool isFourOfAKind(const Hand& hand) const;
    bool isFullHouse(const Hand& hand) const;
    bool isThreeOfAKind(const Hand& hand) const;
    bool isTwoPair(const Hand& hand) const;
    bool isTensOrBetter(const Hand& hand) const;

    // Sorts entries 0..4 ascending in place.
    static void sortHand(std::span<qint16> values);
    // Top-down recursive merge sort of entries beginning..ending inclusive.
    static void MergeSort(std::span<qint16> values, qint32 beginning, qint32 ending);
    // Stable merge of the sorted runs beginning..middle and middle+1..ending.
    static void Merge(std::span<qint16> values, qint32 beginning, qint32 middle, qint32 ending);

private:
    using Values = std::array<qint16, kHandSize>;
    const cCard& cardAt(const Hand& hand, int position) const;
    Values sortedValues(const Hand& hand) const;

    const Deck& m_deck;
};
