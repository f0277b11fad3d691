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
    if (rules.isStandard())
        return kStandard;
    cBook& b = book();
    const QMutexLocker locked(&b.lock);
    for (std::size_t i = 0; i < b.entries.size(); ++i)
        if (b.entries[i] == rules)
            return Id(i);
    if (b.entries.size() > std::numeric_limits<Id>::max())
        qFatal("more sets of rules than a hand can name");
    b.entries.push_back(rules);
    return Id(b.entries.size() - 1);
}

const cRules& cRulesBook::rules(Id id) {
    cBook& b = book();
    const QMutexLocker locked(&b.lock);
    return id < b.entries.size() ? b.entries[id] : b.entries.front();
}
