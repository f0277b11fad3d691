#pragma once

#include "CoachAction.h"

#include <QString>
#include <span>

// Why one choice is better, told from what the cards are (pairs, suits, runs,
// high cards), never from the computed values, so that it reads as a rule a
// player can learn. Each reason carries the action it leads to; a test checks
// that action against the exact values for every set of three and four cards.
// High cards are ten, jack, queen, king and ace: the values whose pair pays.
class cReason {
public:
    enum class Kind : quint8 {
        // Hands that already pay.
        FourOfAKind,
        ThreeOfAKind,
        TwoPair,
        HighPair,
        // Three cards to a straight flush.
        ThreeToRoyal,
        ThreeInRow,
        ThreeInRowTooLow,
        ThreeOneGapHigh,
        ThreeOneGapNoHigh,
        ThreeTwoGapsTwoHigh,
        ThreeTwoGapsUnderTwoHigh,
        ThreeAceLowGapped,
        // Four cards to a flush or a straight.
        FourToRoyal,
        FourToStraightFlush,
        FourToFlush,
        OutsideStraightHigh,
        OutsideStraightNoHigh,
        InsideStraightFourHigh,
        InsideStraightUnderFourHigh,
        // Nothing worth a bet.
        LowPair,
        NothingToBuildOn,
    };

    cReason() = default;
    explicit cReason(Kind kind) : m_kind(kind) {}

    // The reason for three or four distinct card indices 0..51 (the caller
    // checks them; see cCoach::checkCards).
    static cReason of(std::span<const qint16> cards);

    Kind kind() const { return m_kind; }
    CoachAction action() const;
    // A few lower-case words, such as "low pair".
    QString text() const;

    friend bool operator==(const cReason&, const cReason&) = default;

private:
    Kind m_kind = Kind::NothingToBuildOn;
};
