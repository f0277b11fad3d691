#pragma once

#include "cTable.h"

// Which of the table's controls the player may use in the table's present
// state. The window applies it; the soak test checks it after every hand.
// Reset Balance, About, Speed and the sound list are usable in every state.
struct cControlStates {
    bool deal = false;
    bool maxBet = false;
    bool cashOut = false;
    bool playBonus = false;
    bool raiseBet = false;
    bool lowerBet = false;
    bool takeDown = false;
    bool letRide = false;

    friend bool operator==(const cControlStates&, const cControlStates&) = default;
};

inline cControlStates controlStates(const cTable& table) {
    cControlStates c;
    const bool betting = table.state() == TableState::Betting;
    c.deal = c.maxBet = c.cashOut = c.playBonus = betting;
    c.raiseBet = betting && table.betUnit() < cTable::kMaxBet;
    c.lowerBet = betting && table.betUnit() > cTable::kMinBet;
    c.takeDown = c.letRide = !betting;
    return c;
}
