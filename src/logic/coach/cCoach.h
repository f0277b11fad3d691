#pragma once

#include "cAdvice.h"
#include "rules/cRules.h"

#include <QString>
#include <span>

// Exact advice for either decision of a hand. With three cards visible every
// pair of cards still to come is counted, and for each fourth card the better
// second decision is assumed; with four visible, every last card. Pure
// functions: safe to call from any thread.
class cCoach {
public:
    // Empty when the cards can be advised on, otherwise a sentence for the
    // player saying what is wrong with them.
    static QString checkCards(std::span<const qint16> visible);

    // visible: three or four distinct card indices 0..51 in any order.
    // bet1Standing matters with four cards only. Only the main bets' pay
    // matters: the side bets are settled whatever the choices. Throws
    // std::invalid_argument with checkCards' sentence for cards that cannot
    // be advised on.
    static cAdvice advise(std::span<const qint16> visible, bool bet1Standing = true,
                          const cRules& rules = cRules::standard());
};
