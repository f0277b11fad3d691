#pragma once

#include "cExactSum.h"
#include "cards/HandRank.h"
#include "coach/cGameAnalysis.h"
#include "history/cHistoryEntry.h"

#include <array>
#include <span>
#include <vector>

// The figures of a stretch of history. All amounts are in credits.
struct cStatsSummary {
    qint64 hands = 0;
    qint64 resets = 0;
    qint64 net = 0;
    // The largest amount one hand added to the balance; 0 when none won.
    qint64 biggestWin = 0;
    // By what the hand added to the balance, bonus bet included.
    qint64 won = 0;
    qint64 pushed = 0;
    qint64 lost = 0;
    // Decisions made as the coach advised; where both choices were worth the
    // same, either one counts.
    qint64 decisions = 0;
    qint64 matched = 0;
    // What the decisions that differed from the coach's gave away.
    cExactSum mistakeCost;
    // The sum of every hand's expected value as played (see
    // cHistoryStats::expectedValue), and what the cards did beyond it.
    cExactSum expected;
    cExactSum luck;

    double matchedShare() const { return decisions > 0 ? double(matched) / double(decisions) : 0; }
};

// How often a final hand name turned up against how often fair cards make it.
struct cHandNameCount {
    HandRank rank = HandRank::Nothing;
    qint64 observed = 0;
    double expected = 0;
    // How often fair cards give a count at least as far from the expected
    // one, either way (exact, from the binomial distribution); 1 without
    // hands. Below 1 in 1000 the count is unusual for fair cards.
    double chance = 1;
    // (observed - expected) / sqrt(n p (1 - p)), 0 without hands. Only where
    // zApplies, at least 10 hands expected both with and without the name,
    // does the normal curve describe it; a single rare hand early on gives a
    // large z that says little.
    double z = 0;
    bool zApplies = false;
};

// The balance after each hand with the two lines it is measured against.
struct cBalancePoint {
    qint64 hand = 0; // hands played so far
    qint64 balance = 0;
    // The same cards played the coach's way.
    qint64 perfect = 0;
    // The starting balance plus every hand's expected value as played, and
    // the standard deviation of luck, the balance's distance from it, for the
    // cards seen and the choices made (see handVariance).
    double expected = 0;
    double sigma = 0;
    // The band the plot draws either side of the expectation, in standard
    // deviations of luck: fair cards keep the balance inside it about 95
    // hands in 100.
    static constexpr int kBandSigmas = 2;
    double bandLow() const { return expected - kBandSigmas * sigma; }
    double bandHigh() const { return expected + kBandSigmas * sigma; }
    // A reset leads to this point (or a jump the history does not explain,
    // such as a reset in the middle of a hand): all three lines step alike.
    bool step = false;
};

// One decision that differed from the coach's.
struct cMistake {
    QDateTime time;
    qint64 hand = 0;  // the hand's number in the stretch, from 1
    int decision = 1; // 1 for bet 1, 2 for bet 2
    std::array<qint16, 4> cards{-1, -1, -1, -1};
    int visibleCards = 3;
    bool bet1Standing = true;
    Decision choice = Decision::Ride;
    qint16 stake = 0;
    cFraction cost; // in stakes
    cReason reason;

    Decision better() const {
        return choice == Decision::Ride ? Decision::TakeDown : Decision::Ride;
    }
    cFraction costCredits() const {
        return cFraction(cost.numerator() * stake, cost.denominator());
    }
    // In credits, exactly.
    bool costsLessThan(const cMistake& other) const {
        const cFraction x = costCredits(), y = other.costCredits();
        return __int128(x.numerator()) * y.denominator() <
               __int128(y.numerator()) * x.denominator();
    }
};

// What the hands of a stretch staked, by the rules they were dealt by: the
// stretch's expected value is each rules' figures times these, exactly.
class cStakesByRules {
public:
    void add(const cHandRecord& hand);
    // Adds what the stakes were worth under perfect play, side bets included
    // (the cost of each decision is the caller's to take off).
    void addExpectedTo(cExactSum& expected, const cGameAnalysis& standard) const;

private:
    struct cStakes {
        cRulesBook::Id rules = cRulesBook::kStandard;
        qint64 stakes = 0;
        qint64 bonuses = 0;
        qint64 threeCardCredits = 0;
    };
    // A handful of rules at most: a list, the most recent first to look at.
    std::vector<cStakes> m_byRules;
};

// Pure functions over a stretch of history (oldest first). The game's
// figures come from cGameAnalysis; cGameAnalysis::shared() works them out
// once. game is always the standard rules' figures: a hand dealt by other
// rules is measured by its own (analysisFor).
class cHistoryStats {
public:
    static const cGameAnalysis& analysisFor(const cHandRecord& hand, const cGameAnalysis& game) {
        return hand.rules == cRulesBook::kStandard ? game : cGameAnalysis::of(hand.rules);
    }

    static cStatsSummary summarize(std::span<const cHistoryEntry> entries,
                                   const cGameAnalysis& game);

    // A hand's expected value as played, in credits:
    //   stake x (perfect play's expected net - cost 1 - cost 2)
    //   + (bonus placed ? bonus return - 1 : 0)
    //   + (3 Card Bonus placed ? its stake x (its return - 1) : 0),
    // each figure under the rules the hand was dealt by.
    // Each cost is what that decision lowered the hand's expected net by,
    // with the best play after it; the lowering adds up from one decision to
    // the next, so the sum is the expected net of the choices made, and luck
    // (net - expected value) averages zero however the hand is played.
    static cExactSum expectedValue(const cHandRecord& hand, const cGameAnalysis& game);
    // What the hand would have netted with the coach's choices (a tie taken
    // down, as cHandRecord::coachChoice has it).
    static qint64 perfectNet(const cHandRecord& hand);
    // The variance of one hand's luck in credits squared, given the cards
    // seen at each decision and the choices made (see cLuckSpread): what the
    // last two cards could still have done, with the bonus bet paid from the
    // same cards, plus the first three cards' share. Averaged over every deal
    // it is the variance of luck for that way of playing: a standard
    // deviation of 2.7014 stakes a hand for taking down both bets every time,
    // 5.1581 for the coach's play, 6.0376 for riding both every time.
    static double handVariance(const cHandRecord& hand, const cGameAnalysis& game);
    // The chance that n hands, each making a name with probability
    // favourable / total, give a count at least as far from n x that as
    // observed, either way. Summed in log space from the edge of each tail
    // outwards, so it holds for millions of hands and underflows only below
    // about 1e-300.
    static double twoSidedTail(qint64 n, qint64 observed, qint64 favourable, qint64 total);

    static std::array<cHandNameCount, kHandRankCount>
    handNames(std::span<const cHistoryEntry> entries, const cGameAnalysis& game);
    // The same from how often each name turned up.
    static std::array<cHandNameCount, kHandRankCount>
    handNames(const std::array<qint64, kHandRankCount>& observed, const cGameAnalysis& game);
    // One point for the start, one per hand and one per step.
    static std::vector<cBalancePoint> balanceSeries(std::span<const cHistoryEntry> entries,
                                                    const cGameAnalysis& game);
    static std::vector<cMistake> mistakes(std::span<const cHistoryEntry> entries);
    // Appends the mistakes of one hand, the number-th of its stretch.
    static void addMistakes(const cHandRecord& hand, qint64 number, std::vector<cMistake>& list);
};
