#pragma once

#include "cPracticeDecision.h"
#include "coach/CoachAction.h"
#include "coach/cFraction.h"
#include "coach/cReason.h"
#include "table/cTable.h"

#include <QString>

class cDecisionKinds;

// The grade of one answer, from the coach's exact values: right when the
// choice is the better one or both are worth the same, otherwise what the
// choice gave away.
struct cPracticeGrade {
    Decision choice = Decision::Ride;
    CoachAction best = CoachAction::Either;
    // In stakes; zero when the answer is right.
    cFraction cost;
    cReason reason;

    bool right() const { return cost.sign() == 0; }

    static cPracticeGrade of(const cDecisionKinds& kinds, const cPracticeDecision& decision,
                             Decision choice);

    // What the player reads at once, for example
    //   Right · TAKE DOWN · low pair
    //   Right · EITHER: both choices are worth the same · four to an outside straight, ...
    //   Riding cost 0.30 credits at 5 a bet · low pair · the better choice: TAKE DOWN
    QString text(qint16 stake) const;
};
