#pragma once

#include "ThreeCardRank.h"
#include "cards/HandRank.h"

#include <QString>
#include <array>
#include <optional>

// The rules of play a table deals by: what the main bets pay, what the
// 1-credit bonus bet pays (if the table offers it) and what the 3 Card Bonus
// pays on the player's own three cards (if offered), with that bet's stake.
// Everything that pays, judges or sums up a hand takes its rules from here;
// standard() is the game as it has always been dealt.
struct cRules {
    // Main bets, "N to 1": Royal Flush down to Tens or Better.
    static constexpr int kMainLines = 9;
    // The bonus bet, credits for its 1 credit: Royal Flush down to Three of
    // a Kind.
    static constexpr int kBonusLines = 7;
    // The 3 Card Bonus, "N to 1": Mini Royal down to Pair.
    static constexpr int kThreeCardLines = 6;

    // What a figure may be: whole numbers between these. A main line of 0
    // gives the stake back; the bonus bet's are credits, which the table
    // keeps in 16 bits.
    static constexpr qint32 kMaxMainPay = 10000;
    static constexpr qint32 kMaxBonusPay = 32000;
    static constexpr qint32 kMaxThreeCardPay = 10000;
    static constexpr qint16 kMinThreeCardStake = 1;
    static constexpr qint16 kMaxThreeCardStake = 100;
    static constexpr qint16 kDefaultThreeCardStake = 5;

    std::array<qint32, kMainLines> main{};
    std::optional<std::array<qint32, kBonusLines>> bonus;
    std::optional<std::array<qint32, kThreeCardLines>> threeCard;
    qint16 threeCardStake = kDefaultThreeCardStake;

    static const cRules& standard();
    bool isStandard() const { return *this == standard(); }
    bool operator==(const cRules&) const = default;

    // What one standing main bet nets, in stakes: its pay, or -1 for a hand
    // without a line.
    qint32 mainNet(HandRank rank) const {
        return std::size_t(rank) < main.size() ? main[std::size_t(rank)] : -1;
    }
    // What the bonus bet pays, in credits (its credit is never returned).
    qint32 bonusPay(HandRank rank) const {
        return bonus && std::size_t(rank) < bonus->size() ? (*bonus)[std::size_t(rank)] : 0;
    }
    // "N to 1" of the 3 Card Bonus, or -1 for three cards without a line.
    qint32 threeCardNet(ThreeCardRank rank) const {
        return threeCard && std::size_t(rank) < threeCard->size() ? (*threeCard)[std::size_t(rank)]
                                                                  : -1;
    }

    // Empty when every figure is within its bounds; otherwise a sentence
    // for the player naming the first one that is not.
    QString problem() const;
};
