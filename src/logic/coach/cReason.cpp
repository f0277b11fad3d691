/*
 * Sorts three or four cards into a reason Kind and maps each Kind to its action and wording. of()
 * counts values first, so made hands outrank draws. Unsuited three cards build nothing, and four
 * cards are then judged for flush and straight draws by the helpers. kEntries is indexed by the
 * Kind's value, so its rows must stay in the enum's order.
 */
#include "cReason.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {
struct Entry {
    CoachAction action;
    const char* text;
};

using K = cReason::Kind;
constexpr CoachAction Ride = CoachAction::Ride;
constexpr CoachAction Down = CoachAction::TakeDown;
constexpr CoachAction Either = CoachAction::Either;

// Rows follow the Kind enum in order, one per Kind up to NothingToBuildOn, since action() and
// text() index by the Kind's value.
constexpr std::array<Entry, int(K::NothingToBuildOn) + 1> kEntries{{
    {Ride, "four of a kind"},
    {Ride, "three of a kind"},
    {Ride, "two pair"},
    {Ride, "pair of tens or better"},
    {Ride, "three to a royal flush"},
    {Ride, "three suited in a row"},
    {Down, "three suited in a row, too low"},
    {Ride, "three to a straight flush, one gap, high card"},
    {Down, "three to a straight flush, one gap, no high card"},
    {Ride, "three to a straight flush, two gaps, two high cards"},
    {Down, "three to a straight flush, two gaps, under two high cards"},
    {Down, "three to an ace-low straight flush with a gap"},
    {Ride, "four to a royal flush"},
    {Ride, "four to a straight flush"},
    {Ride, "four to a flush"},
    {Ride, "four to an outside straight with a high card"},
    // Eight cards make the straight and nothing else pays: they win exactly
    // what the other forty lose.
    {Either, "four to an outside straight, no high card"},
    // Four cards make the straight, twelve pair a high card: even again.
    {Either, "four to an inside straight, four high cards"},
    {Down, "four to an inside straight, under four high cards"},
    {Down, "low pair"},
    {Down, "nothing to build on"},
}};

// The index modulo 13 gives the value, with index 0 of each thirteen being the ace; the index
// divided by 13 gives the suit, as of() uses.
int valueOf(qint16 card) {
    return card % 13 + 1; // ace = 1
}
bool isHigh(int value) {
    return value == 1 || value >= 10;
}

// Values as bits 1..14, the ace on both ends (bit 1 and bit 14).
quint32 valueBits(std::span<const qint16> cards) {
    quint32 bits = 0;
    for (qint16 c : cards) {
        const int v = valueOf(c);
        bits |= 1u << v;
        if (v == 1)
            bits |= 1u << 14;
    }
    return bits;
}

// The narrowest run of values the cards fit in, the ace counted low or high,
// with its lowest value and how many of the cards are ten or above in it.
struct Spread {
    // Starts wider than any real run, so the first try always replaces it.
    int width = 99;
    int low = 0;
    int highCards = 0;
    bool aceLow = false;
};
Spread spreadOf(std::span<const qint16> cards) {
    Spread best;
    // Tries the ace low, then high, and keeps the narrower; a tie keeps the ace low. A-2-3 spans 3
    // low but 13 high; Q-K-A spans 13 low and 3 high, starting from 12.
    for (const bool aceHigh : {false, true}) {
        std::array<int, 4> values{};
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const int v = valueOf(cards[i]);
            values[i] = (v == 1 && aceHigh) ? 14 : v;
        }
        const auto [lo, hi] = std::minmax_element(values.begin(), values.begin() + cards.size());
        const int width = *hi - *lo + 1;
        if (width < best.width) {
            best.width = width;
            best.low = *lo;
            best.aceLow = !aceHigh && *lo == 1;
            // Counts values of ten and above as placed, so an ace counted low is not one.
            best.highCards = int(std::count_if(values.begin(), values.begin() + cards.size(),
                                               [](int v) { return v >= 10; }));
        }
    }
    return best;
}

// How many values would complete a straight with four different values.
int straightOuts(std::span<const qint16> cards) {
    const quint32 held = valueBits(cards);
    int outs = 0;
    // Each missing value counts once if adding it fills some five-value run, lowest 1 through 10,
    // the last run being ten to ace via bit 14. 5-6-7-8 gets two outs (4 and 9); 5-6-8-9 gets one
    // (7).
    for (int v = 1; v <= 13; ++v) {
        if (held & (1u << v))
            continue;
        const quint32 with = held | (1u << v) | (v == 1 ? 1u << 14 : 0u);
        for (int low = 1; low <= 10; ++low) {
            const quint32 run = 0x1Fu << low;
            if ((with & run) == run) {
                ++outs;
                break;
            }
        }
    }
    return outs;
}

K threeCardDraw(std::span<const qint16> cards) {
    // Called only for suited cards, so three high cards are three to a royal flush.
    if (std::all_of(cards.begin(), cards.end(), [](qint16 c) { return isHigh(valueOf(c)); }))
        return K::ThreeToRoyal;
    const Spread s = spreadOf(cards);
    if (s.width > 5)
        return K::NothingToBuildOn;
    if (s.width == 3) // ace-2-3 and 2-3-4 can make only the lowest straights
        return s.low >= 3 ? K::ThreeInRow : K::ThreeInRowTooLow;
    // Reached only at width 4 or 5 with the ace counted low, such as A-2-4 or A-3-5.
    if (s.aceLow)
        return K::ThreeAceLowGapped;
    if (s.width == 4)
        return s.highCards >= 1 ? K::ThreeOneGapHigh : K::ThreeOneGapNoHigh;
    return s.highCards >= 2 ? K::ThreeTwoGapsTwoHigh : K::ThreeTwoGapsUnderTwoHigh;
}

K fourCardDraw(std::span<const qint16> cards, bool suited) {
    const int highCards =
        int(std::count_if(cards.begin(), cards.end(), [](qint16 c) { return isHigh(valueOf(c)); }));
    const int outs = straightOuts(cards);
    // For suited cards, any straight out also makes a straight flush draw, and four high cards are
    // four to a royal flush whatever the outs.
    if (suited) {
        if (highCards == 4)
            return K::FourToRoyal;
        return outs > 0 ? K::FourToStraightFlush : K::FourToFlush;
    }
    if (outs == 2)
        return highCards >= 1 ? K::OutsideStraightHigh : K::OutsideStraightNoHigh;
    if (outs == 1)
        return highCards == 4 ? K::InsideStraightFourHigh : K::InsideStraightUnderFourHigh;
    return K::NothingToBuildOn;
}
} // namespace

cReason cReason::of(std::span<const qint16> cards) {
    if (cards.size() != 3 && cards.size() != 4)
        throw std::invalid_argument("a reason needs three or four cards");
    std::array<int, 14> counts{};
    for (qint16 c : cards)
        ++counts[valueOf(c)];
    int pairs = 0, highPairs = 0, most = 0;
    // most catches three and four of a kind; counts[v] == 2 counts a pair only, so four cards
    // holding two pairs give pairs = 2.
    for (int v = 1; v <= 13; ++v) {
        most = std::max(most, counts[v]);
        if (counts[v] == 2) {
            ++pairs;
            highPairs += isHigh(v);
        }
    }
    if (most == 4)
        return cReason(K::FourOfAKind);
    if (most == 3)
        return cReason(K::ThreeOfAKind);
    if (pairs == 2)
        return cReason(K::TwoPair);
    if (pairs == 1)
        return cReason(highPairs ? K::HighPair : K::LowPair);
    const bool suited =
        std::all_of(cards.begin(), cards.end(), [&](qint16 c) { return c / 13 == cards[0] / 13; });
    if (cards.size() == 3)
        return cReason(suited ? threeCardDraw(cards) : K::NothingToBuildOn);
    return cReason(fourCardDraw(cards, suited));
}

CoachAction cReason::action() const {
    return kEntries[std::size_t(m_kind)].action;
}

QString cReason::text() const {
    return QString::fromLatin1(kEntries[std::size_t(m_kind)].text);
}
