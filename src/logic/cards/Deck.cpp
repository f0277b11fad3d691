/*
 * Fills the deck suit by suit with values ascending, the order that cardIndex() relies on, and
 * searches a prefix of an index array.
 */
#include "Deck.h"

#include <algorithm>

void buildDeck(Deck& deck) {
    int k = 0;
    for (qint16 suit = 1; suit <= 4; ++suit) {
        for (qint16 value = 1; value <= 13; ++value) {
            cCard card;
            card.setSuit(suit);
            card.setValue(value);
            deck[k++] = card;
        }
    }
}

bool isInArray(qint16 key, std::span<const qint16> array, qint16 count) {
    // The count is clamped to zero and to the span's size, so count 8 on a six-slot hand searches
    // six entries and never reads past the end.
    const auto n = std::min<std::size_t>(count > 0 ? std::size_t(count) : 0, array.size());
    return std::find(array.begin(), array.begin() + n, key) != array.begin() + n;
}
