#pragma once

#include "CoachAction.h"
#include "cFraction.h"
#include "cards/HandRank.h"
#include "rules/cRules.h"
#include "rules/cRulesBook.h"

#include <QStringList>
#include <array>
#include <memory>

class cLuckSpread;

// The whole game under perfect play with a table's rules, counted exactly
// over every deal. Where both choices are worth the same, perfect play here
// takes the bet down: the same expected net for less at risk. The side bets
// change nothing of how to play: they are decided before the first card.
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
    // never returned); 0 where the rules offer no bonus bet.
    cFraction bonusReturn;
    // What the 3 Card Bonus pays back per credit placed, a winning stake
    // included, over the 22,100 sets of three cards; 0 where not offered.
    cFraction threeCardReturn;
    // How many of the 2,598,960 hands end as each name, and of the 22,100
    // sets of three cards as each three-card hand.
    std::array<qint64, kHandRankCount> handCounts{};
    std::array<qint64, kThreeCardRankCount> threeCardCounts{};
    // The rules these figures are for.
    cRules rules;
    // Three of the figures as doubles, for sums over every hand read that
    // need no exactness (the plot's expectation).
    double expectedNetValue = 0;
    double bonusReturnValue = 0;
    double threeCardReturnValue = 0;
    // The spread of luck for any choices, from the same count of every deal;
    // shared by copies of the figures.
    std::shared_ptr<const cLuckSpread> luckSpread;

    // The coach's choice for every set of three cards and of four, by
    // CardSetIndex: what two tables' strategies are compared by.
    std::shared_ptr<const std::vector<CoachAction>> firstChoices;
    std::shared_ptr<const std::vector<CoachAction>> secondChoices;
    // How many first and second decisions the coach makes otherwise than
    // under other rules.
    struct cChanges {
        qint64 first = 0;
        qint64 second = 0;
    };
    cChanges changesFrom(const cGameAnalysis& other) const;

    double standardDeviation() const;
    // The edge per credit actually wagered rather than per stake.
    double edgePerWager() const { return expectedNet.toDouble() / averageWager.toDouble(); }

    // A few milliseconds, once cDealCounts are counted.
    static cGameAnalysis compute(const cRules& rules = cRules::standard());
    // The figures for the standard rules, worked out on first use (a fifth
    // of a second, some megabytes of counts) and kept for the life of the
    // program: the Coach window, the statistics and lir-odds all read this
    // one copy.
    static const cGameAnalysis& shared();
    // The same for any rules a hand was played under, each worked out once
    // and kept for the life of the program.
    static const cGameAnalysis& of(cRulesBook::Id rules);

    // The figures as lines of plain text, as lir-odds prints them.
    QStringList report() const;
};
