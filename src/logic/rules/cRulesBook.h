#pragma once

#include "cRules.h"

#include <QtGlobal>

// Every set of rules the program has met, each kept once for the life of the
// process under a small number: a hand remembers the rules it was played
// under in two bytes, and everything worked out per rules (the coach's
// figures for the whole game, say) is kept per number. Number 0 is always the
// standard rules. Safe to use from any thread.
class cRulesBook {
public:
    using Id = quint16;
    static constexpr Id kStandard = 0;

    // The number of these rules, entered at their first use. More distinct
    // rules than a number holds are never met in play: the program stops
    // rather than mix two of them up.
    static Id idOf(const cRules& rules);
    // The rules of a number given out by idOf; the standard rules for any other.
    static const cRules& rules(Id id);
};
