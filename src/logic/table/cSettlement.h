#pragma once

#include "rules/ThreeCardRank.h"

#include <QString>
#include <QtGlobal>

// What one standing spot returned. A spot that was taken down, or any spot of
// a losing hand, is not paid: its label reads 0 and it gets no "WIN!" tag.
struct cSpotPayout {
    bool paid = false;
    qint64 payout = 0; // stake times multiplier, plus the stake itself
};

// The outcome of one hand. Payouts and totals are 64-bit: a Royal Flush with
// three spots of 100 and the bonus returns 320300, far past 16 bits.
struct cSettlement {
    QString handName;
    cSpotPayout pairPlus;
    cSpotPayout ante;
    cSpotPayout play;
    bool bonusPaid = false;
    qint16 bonusWin = 0;
    // The 3 Card Bonus, where the rules offer it and the player placed it:
    // what the player's three cards made and what came back, the stake
    // included (0 when they paid nothing).
    bool threeCardPlaced = false;
    ThreeCardRank threeCardRank = ThreeCardRank::Nothing;
    qint64 threeCardPaid = 0;
    qint64 total = 0;
    qint32 standingStake = 0;
    // 10 x total / standing stake, rounded half to even; picks the sound.
    qint64 ratio = 0;
};
