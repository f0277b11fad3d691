#pragma once

#include "HandRank.h"
#include "cFraction.h"

#include <QStringList>
#include <array>
#include <memory>

class cLuckSpread;

// The whole game under perfect play with the game's pay table, counted
// exactly over every deal. Where both choices are worth the same, perfect
// play here takes the bet down: the same expected net for less at risk.
struct cGameAnalysis {
    static constexpr qint64 kThreeCardSets = 22100;
    static constexpr qint64 kFourCardSets = 270725;
    static constexpr qint64 kHands = 2598960;

    // Expected net of a hand, in stakes (negative: the house's edge).
    cFraction expectedNet;
    // The first decision, over the 22,100 sets of three cards.
    qint64 firstRides = 0;
    qint64 firstEither = 0;
    // The second decision, over the 270,725 sets of four cards (each as
    // likely as any other when it is taken, and decided alike whether or not
    // bet 1 still stands).
    qint64 secondRides = 0;
    qint64 secondEither = 0;
    // Both bets ride, over all 22,100 x 49 ways to reach the second decision.
    qint64 bothRide = 0;
    // The stakes standing when the hand is settled (1 to 3), on average.
    cFraction averageWager;
    // Mean of the squared net, in stakes squared; with expectedNet it gives
    // the standard deviation.
    cFraction meanSquare;
    // What the bonus bet pays back per credit placed (the credit itself is
    // never returned).
    cFraction bonusReturn;
    // How many of the 2,598,960 hands end as each name.
    std::array<qint64, kHandRankCount> handCounts{};
    // The spread of luck for any choices, from the same count of every deal;
    // shared by copies of the figures.
    std::shared_ptr<const cLuckSpread> luckSpread;

    double standardDeviation() const;
    // The edge per credit actually wagered rather than per stake.
    double edgePerWager() const { return expectedNet.toDouble() / averageWager.toDouble(); }

    static cGameAnalysis compute();
    // The figures worked out on first use (a fifth of a second, some
    // megabytes of counts) and kept for the life of the program: the Coach
    // window, the statistics and lir-odds all read this one copy.
    static const cGameAnalysis& shared();

    // The figures as lines of plain text, as lir-odds prints them.
    QStringList report() const;
};
