#include "cFirstDecisionCache.h"

#include "coach/cCoach.h"

#include <algorithm>
#include <array>

const cFirstDecisionCache::cVerdict& cFirstDecisionCache::verdict(std::span<const qint16> cards) {
    std::array<int, 3> sorted{cards[0], cards[1], cards[2]};
    std::sort(sorted.begin(), sorted.end());
    const int key = (sorted[0] * 52 + sorted[1]) * 52 + sorted[2];
    auto it = m_verdicts.find(key);
    if (it == m_verdicts.end()) {
        const cAdvice advice = cCoach::advise(cards.first(3));
        it = m_verdicts.insert(key, cVerdict{advice.best, advice.cost()});
    }
    return *it;
}
