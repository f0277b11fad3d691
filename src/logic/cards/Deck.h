#pragma once

#include "cCard.h"

#include <array>
#include <span>

inline constexpr int kDeckSize = 52;

// The unchanging deck, suit by suit with values ascending, so that card index
// k is the card of suit k / 13 + 1 and value k % 13 + 1. Hands hold indices
// into it, and the card pictures are stored under the same indices.
using Deck = std::array<cCard, kDeckSize>;

// Six positions of card indices: 0..2 the player's cards, 3 and 4 the
// community cards, 5 unused. -1 marks an empty position.
inline constexpr int kHandSlots = 6;
inline constexpr int kHandSize = 5;
using Hand = std::array<qint16, kHandSlots>;

void buildDeck(Deck& deck);

// Card index of a card, for the suit-then-value order of the deck.
constexpr int cardIndex(int value, int suit) {
    return (suit - 1) * 13 + (value - 1);
}

// True when key occurs among the first count entries (none when count <= 0).
bool isInArray(qint16 key, std::span<const qint16> array, qint16 count);
