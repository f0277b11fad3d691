#pragma once

#include "coach/HandRank.h"
#include "table/cTable.h"

// What the pay table makes of a hand, worked out again from its name, the
// stake and the choices: for checking a stored hand and for replaying it
// with other choices.

// The settlement's total: every standing bet of a paying hand comes back with
// its win, plus the bonus bet's win when it was placed.
qint64 handPaid(HandRank rank, qint16 stake, bool bonusPlaced, Decision first, Decision second);

// What the hand added to the balance: a taken-down bet nets nothing, a
// standing one its multiplier times the stake or minus the stake, and the
// bonus bet its win less its credit.
qint64 handNet(HandRank rank, qint16 stake, bool bonusPlaced, Decision first, Decision second);
