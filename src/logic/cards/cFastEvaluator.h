#pragma once

#include "HandRank.h"

#include <array>
#include <bit>
#include <cstdint>

// Names five-card hands for the coach, which names millions of them: bit
// masks of the card values instead of sorting, no text and no allocation.
// cHandEvaluator stays the table's evaluator; the two agree on every hand.
class cFastEvaluator {
public:
    // The five arguments must be distinct card indices 0..51; they are not
    // checked here, the coach checks them once before its loops.
    static HandRank rank(int a, int b, int c, int d, int e) noexcept {
        const std::uint32_t ba = bit(a), bb = bit(b), bc = bit(c), bd = bit(d), be = bit(e);
        const std::uint32_t values = ba | bb | bc | bd | be;
        // A value held an odd number of times keeps its bit in odd.
        const std::uint32_t odd = ba ^ bb ^ bc ^ bd ^ be;
        switch (std::popcount(values)) {
        case 5: {
            const bool flush = suit(a) == suit(b) && suit(a) == suit(c) && suit(a) == suit(d) &&
                               suit(a) == suit(e);
            const bool royalRun = values == kTenToAce;
            const bool straight = royalRun || (values >> std::countr_zero(values)) == 0x1Fu;
            if (flush)
                return straight ? (royalRun ? HandRank::RoyalFlush : HandRank::StraightFlush)
                                : HandRank::Flush;
            return straight ? HandRank::Straight : HandRank::Nothing;
        }
        case 4: // one pair: its value is the one held an even number of times
            return (values & ~odd & kTenToAce) != 0 ? HandRank::TensOrBetter : HandRank::Nothing;
        case 3: // trips and two singles leave three odd values, two pair one
            return std::popcount(odd) == 3 ? HandRank::ThreeOfAKind : HandRank::TwoPair;
        default: // two values: the odd one is the single of four of a kind or the trips
            const int oddCards =
                (ba == odd) + (bb == odd) + (bc == odd) + (bd == odd) + (be == odd);
            return oddCards == 1 ? HandRank::FourOfAKind : HandRank::FullHouse;
        }
    }

    static HandRank rank(const std::array<int, 5>& cards) noexcept {
        return rank(cards[0], cards[1], cards[2], cards[3], cards[4]);
    }

private:
    // Bit v - 1 for value v (ace = 1): ten, jack, queen, king and ace are both
    // the royal run and the values whose pair pays.
    static constexpr std::uint32_t kTenToAce = 0x1E01u;
    static std::uint32_t bit(int card) noexcept { return 1u << (card % 13); }
    static int suit(int card) noexcept { return card / 13; }
};
