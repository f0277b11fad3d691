#pragma once

#include "coach/CoachAction.h"
#include "coach/cFraction.h"
#include "rules/cRulesBook.h"

#include <QHash>
#include <span>

// The coach's verdict on the first decision, by set of three cards, for a
// reader checking a long history: the three-card analysis counts every way
// the hand can end, and there are only 22,100 sets of three cards, so a
// history of any length costs at most that many analyses per set of rules.
class cFirstDecisionCache {
public:
    struct cVerdict {
        CoachAction best = CoachAction::Either;
        cFraction cost; // what the worse choice gives away, in stakes
    };

    // cards: three distinct card indices 0..51, in any order, dealt under
    // the rules numbered rules.
    const cVerdict& verdict(std::span<const qint16> cards,
                            cRulesBook::Id rules = cRulesBook::kStandard);

private:
    QHash<qint64, cVerdict> m_verdicts;
};
