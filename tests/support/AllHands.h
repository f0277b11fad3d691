#pragma once

#include "cards/Deck.h"

// Calls visit(hand) once for every five-card hand of the deck, positions 0..4
// holding distinct card indices in ascending order.
template <typename Visit> void forEachFiveCardHand(Visit visit) {
    Hand h{-1, -1, -1, -1, -1, -1};
    for (qint16 a = 0; a < kDeckSize; ++a)
        for (qint16 b = a + 1; b < kDeckSize; ++b)
            for (qint16 c = b + 1; c < kDeckSize; ++c)
                for (qint16 d = c + 1; d < kDeckSize; ++d)
                    for (qint16 e = d + 1; e < kDeckSize; ++e) {
                        h[0] = a, h[1] = b, h[2] = c, h[3] = d, h[4] = e;
                        visit(h);
                    }
}
