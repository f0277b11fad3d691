/*
 * Keeps a process-wide, mutex-guarded list of distinct rules, seeded with the standard rules at
 * index 0; an Id is an index into that list, so equal rules always get the same Id.
 */
#include "cRulesBook.h"

#include <QMutex>
#include <QMutexLocker>
#include <deque>
#include <limits>

namespace {
struct cBook {
    QMutex lock;
    // A deque, so the rules handed out by reference never move.
    std::deque<cRules> entries{cRules::standard()};
};

cBook& book() {
    static cBook b;
    return b;
}
} // namespace

cRulesBook::Id cRulesBook::idOf(const cRules& rules) {
    // A keepFree of 0 lets the book fill to its last number before the program stops.
    const std::optional<Id> id = tryIdOf(rules, 0);
    if (!id)
        qFatal("more sets of rules than a hand can name");
    return *id;
}

std::optional<cRulesBook::Id> cRulesBook::tryIdOf(const cRules& rules, std::size_t keepFree) {
    // The standard rules need neither the lock nor a search.
    if (rules.isStandard())
        return kStandard;
    cBook& b = book();
    const QMutexLocker locked(&b.lock);
    for (std::size_t i = 0; i < b.entries.size(); ++i)
        if (b.entries[i] == rules)
            return Id(i);
    // With a 16-bit Id the capacity is 65536; with keepFree 1024, rules from a file are refused
    // once 64512 entries exist.
    const std::size_t capacity = std::size_t(std::numeric_limits<Id>::max()) + 1;
    if (b.entries.size() + keepFree >= capacity)
        return std::nullopt;
    b.entries.push_back(rules);
    return Id(b.entries.size() - 1);
}

const cRules& cRulesBook::rules(Id id) {
    cBook& b = book();
    const QMutexLocker locked(&b.lock);
    // Any id never given out falls back to entry 0, the standard rules.
    return id < b.entries.size() ? b.entries[id] : b.entries.front();
}
