#pragma once

#include "Decision.h"
#include "ThreeCardRank.h"
#include "cRules.h"
#include "cards/HandRank.h"

#include <QtGlobal>
#include <array>
#include <span>

// How a hand was played: everything its result depends on besides the rules.
struct cHandPlay {
    qint16 stake = 5; // on each of the three main spots
    bool bonusPlaced = false;
    bool threeCardPlaced = false; // at the rules' threeCardStake
    Decision first = Decision::Ride;
    Decision second = Decision::Ride;

    // The main bets standing at the settlement: the third always, the first
    // two unless taken down.
    int standingBets() const {
        return 1 + int(first == Decision::Ride) + int(second == Decision::Ride);
    }
};

// A hand's complete result under a table's rules. Every amount is in credits;
// "paid" is what comes back to the balance at the settlement (a winning bet's
// stake included), "net" what the hand added to the balance all told (every
// stake and side bet counted from before the deal).
struct cHandResult {
    HandRank rank = HandRank::Nothing;
    ThreeCardRank threeCardRank = ThreeCardRank::Nothing;
    // One standing main bet's return: stake x (pay + 1) for a paying hand,
    // else 0.
    qint64 spotPaid = 0;
    qint64 mainPaid = 0;
    qint64 bonusPaid = 0;     // 0 unless placed and paying
    qint64 threeCardPaid = 0; // 0 unless placed and paying
    qint64 paid = 0;
    qint64 net = 0;
};

// The one place a hand is paid: the table's settlement, the history's check
// of a stored hand, the coach's verdict and the statistics all ask here.
// cards: the five cards of the hand, distinct indices 0..51, the player's
// three first.
cHandResult handResult(const cRules& rules, std::span<const qint16, 5> cards,
                       const cHandPlay& play);
// The same for a hand whose final rank and three-card rank are known.
cHandResult handResult(const cRules& rules, HandRank rank, ThreeCardRank threeCardRank,
                       const cHandPlay& play);
