#pragma once

#include "CoachAction.h"
#include "cFraction.h"
#include "cReason.h"
#include "cards/HandRank.h"
#include "rules/cHandResult.h"
#include "rules/cRulesBook.h"
#include "table/cTable.h"

#include <QDateTime>
#include <QString>
#include <array>

// One decision as the player made it, judged by the coach.
struct cJudgedDecision {
    Decision choice = Decision::Ride;
    CoachAction best = CoachAction::Either;
    // What the choice gave away against the better one, in stakes; zero when
    // it was the better choice or both were worth the same.
    cFraction cost;
    cReason reason;

    bool mistake() const { return againstTheCoach(best, choice); }
};

// Everything worth keeping of one settled hand.
struct cHandRecord {
    QDateTime time; // UTC
    // The rules the hand was dealt by.
    cRulesBook::Id rules = cRulesBook::kStandard;
    qint16 stake = 0;
    bool bonusPlaced = false;
    bool threeCardPlaced = false; // at the rules' stake
    std::array<qint16, kHandSize> cards{-1, -1, -1, -1, -1};
    std::array<cJudgedDecision, 2> decisions;
    HandRank rank = HandRank::Nothing; // the final hand
    qint64 paid = 0;                   // the settlement's total, stakes returned included
    qint64 net = 0;                    // what the hand added to the balance, all told
    qint32 balanceAfter = 0;

    // The choice the coach would have made (a tie takes the bet down: the
    // same value for less at risk).
    static Decision coachChoice(const cJudgedDecision& decision) {
        return decision.best == CoachAction::Ride ? Decision::Ride : Decision::TakeDown;
    }

    const cRules& dealtBy() const { return cRulesBook::rules(rules); }
    ThreeCardRank threeCardRank() const { return ::threeCardRank(cards[0], cards[1], cards[2]); }
    cHandPlay play() const {
        return {stake, bonusPlaced, threeCardPlaced, decisions[0].choice, decisions[1].choice};
    }
    // The hand's result as played; as the coach would have played it.
    cHandResult result() const { return handResult(dealtBy(), rank, threeCardRank(), play()); }
    cHandResult coachResult() const {
        cHandPlay coach = play();
        coach.first = coachChoice(decisions[0]);
        coach.second = coachChoice(decisions[1]);
        return handResult(dealtBy(), rank, threeCardRank(), coach);
    }
};
