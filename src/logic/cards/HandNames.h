#pragma once

#include <QLatin1StringView>
#include <array>

// The ten hand names double as pay-table keys and as the file names of the
// result banners, so they must never be translated or re-cased.
namespace HandNames {
inline constexpr QLatin1StringView RoyalFlush{"Royal Flush"};
inline constexpr QLatin1StringView StraightFlush{"Straight Flush"};
inline constexpr QLatin1StringView FourOfAKind{"Four of a Kind"};
inline constexpr QLatin1StringView FullHouse{"Full House"};
inline constexpr QLatin1StringView Flush{"Flush"};
inline constexpr QLatin1StringView Straight{"Straight"};
inline constexpr QLatin1StringView ThreeOfAKind{"Three of a Kind"};
inline constexpr QLatin1StringView TwoPair{"Two Pair"};
inline constexpr QLatin1StringView TensOrBetter{"Tens or Better"};
inline constexpr QLatin1StringView Nothing{"Nothing"};

// Best to worst.
inline constexpr std::array<QLatin1StringView, 10> All{
    RoyalFlush, StraightFlush, FourOfAKind, FullHouse,    Flush,
    Straight,   ThreeOfAKind,  TwoPair,     TensOrBetter, Nothing};
} // namespace HandNames
