#pragma once

#include "cards/HandRank.h"
#include "rules/ThreeCardRank.h"

#include <QtGlobal>
#include <array>
#include <vector>

// How every deal ends, counted once whatever the rules: for each set of four
// cards how many of its 48 last cards make each final hand, how often each
// hand and each three-card hand turns up. The coach's figures for any pay
// table are then sums over these counts (cGameAnalysis), a few milliseconds
// instead of naming all 2,598,960 hands again.
struct cDealCounts {
    // By CardSetIndex of the four cards; each row sums to 48.
    std::vector<std::array<quint8, kHandRankCount>> lastCards;
    // By CardSetIndex of the three cards.
    std::vector<ThreeCardRank> threeCardRanks;
    std::array<qint64, kHandRankCount> hands{};
    std::array<qint64, kThreeCardRankCount> threeCardHands{};

    // Counted on first use (about a tenth of a second) and kept for the life
    // of the program; safe to call from any thread.
    static const cDealCounts& shared();
};
