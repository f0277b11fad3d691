#pragma once

#include "coach/CoachAction.h"
#include "coach/cFraction.h"

#include <QtGlobal>
#include <array>
#include <span>
#include <vector>

// The kinds of decision a player can meet: sets of three or four cards up to
// a relabelling of the suits. Swapping suits changes no hand's name, so every
// set of a kind has the same exact values and the same advice, and a player
// who has learnt one set of a kind has learnt them all: "J♥ Q♥ 9♠" and
// "J♣ Q♣ 9♦" are one kind.
//
// A relabelling only reorders the four suits' patterns of values, so the
// patterns sorted from the largest down name the kind; the set whose suits
// are numbered in that order is the kind's representative.
//
// Kinds are numbered from 0, those of three cards (first decisions) before
// those of four (second decisions). Making the table names every set once
// and asks the coach about every representative: a few tens of milliseconds.
// Immutable once made, so one copy may be shared between threads.
class cDecisionKinds {
public:
    // Whatever the player does, the worse choice gives away less than this
    // share of a stake at a close call: 3/20, that is 0.15 of a stake.
    static constexpr qint64 kCloseCallNumerator = 3;
    static constexpr qint64 kCloseCallDenominator = 20;

    struct Kind {
        std::array<qint16, 4> cards{-1, -1, -1, -1}; // the representative, ascending
        int visible = 0;                             // 3 or 4
        qint32 members = 0;                          // sets of the kind, of 22,100 or of 270,725
        qint64 difference = 0; // ride minus take down, in stakes, over denominator
        qint64 denominator = 1;
        CoachAction best = CoachAction::Either;

        std::span<const qint16> shown() const {
            return std::span<const qint16>(cards).first(std::size_t(visible));
        }
        // What the worse choice gives away, in stakes; zero for Either.
        cFraction cost() const;
    };

    cDecisionKinds();

    int count() const { return int(m_kinds.size()); }
    int threeCardKinds() const { return m_threeCardKinds; }
    int fourCardKinds() const { return count() - m_threeCardKinds; }
    bool isFirstDecision(int kind) const { return kind < m_threeCardKinds; }

    // Three or four distinct card indices 0..51 in any order (the caller
    // checks them; see cCoach::checkCards).
    int kindOf(std::span<const qint16> cards) const;
    const Kind& kind(int kind) const { return m_kinds[std::size_t(kind)]; }

    // The better choice is worth more than the other, but by less than
    // 0.15 of a stake: the decisions simple strategies get wrong. A decision
    // worth the same either way is not one: no answer to it is wrong.
    bool isCloseCall(int kind) const;

    // The representative of a set's kind, as the colex index of CardSetIndex.
    static int canonicalIndex(std::span<const qint16> cards);

private:
    std::vector<qint32> m_ofThree; // kind of each set of three, by colex index
    std::vector<qint32> m_ofFour;  // and of four
    std::vector<Kind> m_kinds;
    int m_threeCardKinds = 0;
};
