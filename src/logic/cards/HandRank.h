#pragma once

#include "cards/HandNames.h"

#include <QLatin1StringView>
#include <QStringView>
#include <QtGlobal>

// A five-card hand's name as a small number, best first, in the order of
// HandNames::All, so that the name is one table look-up away and the coach's
// inner loops never touch text.
enum class HandRank : quint8 {
    RoyalFlush,
    StraightFlush,
    FourOfAKind,
    FullHouse,
    Flush,
    Straight,
    ThreeOfAKind,
    TwoPair,
    TensOrBetter,
    Nothing,
};

inline constexpr int kHandRankCount = int(HandNames::All.size());
static_assert(int(HandRank::Nothing) + 1 == kHandRankCount);

inline constexpr QLatin1StringView handRankName(HandRank rank) {
    return HandNames::All[std::size_t(rank)];
}

// The rank of a known hand name, as the table's rules and the history file
// spell it; false for any other text.
inline bool handRankOf(QStringView name, HandRank& rank) {
    for (int r = 0; r < kHandRankCount; ++r) {
        if (name == HandNames::All[std::size_t(r)]) {
            rank = HandRank(r);
            return true;
        }
    }
    return false;
}
