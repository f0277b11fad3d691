#pragma once

#include "cRules.h"

#include <QtGlobal>
#include <cstddef>
#include <optional>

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
    // The same for rules read from a file, which may hold any number of
    // them: nothing, rather than an end to the program, when entering them
    // would leave fewer than keepFree numbers (kept for the rules a player
    // picks at the table).
    static std::optional<Id> tryIdOf(const cRules& rules, std::size_t keepFree);
    // Numbers kept back from a file's rules for the table's own.
    static constexpr std::size_t kKeptForTheTable = 1024;
    // The rules of a number given out by idOf; the standard rules for any other.
    static const cRules& rules(Id id);
};
