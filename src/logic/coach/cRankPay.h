#pragma once

#include "HandRank.h"

#include <array>

// The pay table by hand rank, read from cPayTable::rows() so that the coach
// can never pay differently from the table: a hand without a row loses.
class cRankPay {
public:
    using PerRank = std::array<qint32, kHandRankCount>;

    // What one standing main bet nets, in stakes: the multiplier, or -1.
    static const PerRank& mainNets() { return table().main; }
    // What the 1-credit bonus bet pays (its credit is never returned).
    static const PerRank& bonuses() { return table().bonus; }

    static qint32 mainNet(HandRank rank) { return mainNets()[std::size_t(rank)]; }
    static qint32 bonus(HandRank rank) { return bonuses()[std::size_t(rank)]; }

private:
    struct Table {
        PerRank main{};
        PerRank bonus{};
    };
    static const Table& table();
};
