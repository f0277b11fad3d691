#pragma once

#include <QLatin1StringView>
#include <array>
#include <cstdint>

// What the player's own three cards make, for the 3 Card Bonus side bet,
// best first. With three cards a straight is rarer than a flush, so it ranks
// above it; A-K-Q of one suit has a name and a pay of its own.
enum class ThreeCardRank : std::uint8_t {
    MiniRoyal,
    StraightFlush,
    ThreeOfAKind,
    Straight,
    Flush,
    Pair,
    Nothing,
};

inline constexpr int kThreeCardRankCount = int(ThreeCardRank::Nothing) + 1;

// As the rules file and the table spell them.
inline constexpr std::array<QLatin1StringView, kThreeCardRankCount> kThreeCardRankNames{
    QLatin1StringView("Mini Royal"),      QLatin1StringView("Straight Flush"),
    QLatin1StringView("Three of a Kind"), QLatin1StringView("Straight"),
    QLatin1StringView("Flush"),           QLatin1StringView("Pair"),
    QLatin1StringView("Nothing")};

inline constexpr QLatin1StringView threeCardRankName(ThreeCardRank rank) {
    return kThreeCardRankNames[std::size_t(rank)];
}

// The rank of three distinct card indices 0..51 (value index % 13, ace 0;
// suit index / 13). The ace is high in Q-K-A and low in A-2-3, and K-A-2 is
// no straight.
inline constexpr ThreeCardRank threeCardRank(int a, int b, int c) noexcept {
    const int va = a % 13, vb = b % 13, vc = c % 13;
    const bool flush = a / 13 == b / 13 && a / 13 == c / 13;
    if (va == vb && vb == vc)
        return ThreeCardRank::ThreeOfAKind;
    if (va == vb || vb == vc || va == vc)
        return ThreeCardRank::Pair;
    const std::uint32_t values = (1u << va) | (1u << vb) | (1u << vc);
    constexpr std::uint32_t kQueenKingAce = (1u << 11) | (1u << 12) | 1u;
    const bool run = values == kQueenKingAce || values == (7u << __builtin_ctz(values));
    if (run && flush)
        return values == kQueenKingAce ? ThreeCardRank::MiniRoyal : ThreeCardRank::StraightFlush;
    if (run)
        return ThreeCardRank::Straight;
    return flush ? ThreeCardRank::Flush : ThreeCardRank::Nothing;
}
