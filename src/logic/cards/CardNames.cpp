/*
 * Names a card index as "Value of Suit", decoding it as the deck is built: the value from index %
 * 13, the suit from index / 13.
 */
#include "CardNames.h"

#include "Deck.h"

#include <array>

QString spokenCardName(int index) {
    static const std::array<const char*, 13> values{
        "Ace", "Two", "Three", "Four", "Five", "Six", "Seven",
        "Eight", "Nine", "Ten", "Jack", "Queen", "King"};
    static const std::array<const char*, 4> suits{"Spades", "Hearts", "Diamonds", "Clubs"};
    if (index < 0 || index >= kDeckSize)
        return {};
    // For example, index 14 gives values[1] and suits[1]: "Two of Hearts".
    return QStringLiteral("%1 of %2")
        .arg(QLatin1String(values[std::size_t(index % 13)]),
             QLatin1String(suits[std::size_t(index / 13)]));
}
