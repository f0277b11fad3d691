/*
 * Keeps the coach's first-decision advice, keyed by the rules and the three cards as a set, so
 * each set is analysed once per rules.
 */
#include "cFirstDecisionCache.h"

#include "coach/cCoach.h"

#include <algorithm>
#include <array>

const cFirstDecisionCache::cVerdict& cFirstDecisionCache::verdict(std::span<const qint16> cards,
                                                                  cRulesBook::Id rules) {
    std::array<int, 3> sorted{cards[0], cards[1], cards[2]};
    std::sort(sorted.begin(), sorted.end());
    // Sorting makes card order irrelevant; the base-52 index is at most 140607, below 2^20, so the
    // shifted rules never overlap it.
    const qint64 key = (qint64(rules) << 20) | ((sorted[0] * 52 + sorted[1]) * 52 + sorted[2]);
    auto it = m_verdicts.find(key);
    if (it == m_verdicts.end()) {
        const cAdvice advice = cCoach::advise(cards.first(3), true, cRulesBook::rules(rules));
        it = m_verdicts.insert(key, cVerdict{advice.best, advice.cost()});
    }
    return *it;
}
