/*
 * Grades one practice answer against the coach's values for its kind and turns the grade into the
 * sentence the player reads. of() looks up the kind's best action and cost and keeps the cost only
 * when the choice goes against the coach. text() then builds one of three sentences from those
 * fields: an EITHER kind, a right answer or a costly one.
 */
#include "cPracticeGrade.h"

#include "bankroll/MoneyText.h"
#include "cDecisionKinds.h"
#include "coach/cAdvice.h"

cPracticeGrade cPracticeGrade::of(const cDecisionKinds& kinds, const cPracticeDecision& decision,
                                  Decision choice) {
    const cDecisionKinds::Kind& kind = kinds.kind(decision.kind);
    cPracticeGrade grade;
    grade.choice = choice;
    grade.best = kind.best;
    grade.reason = cReason::of(decision.shown());
    // A right answer still gets a zero over the kind's own denominator; right() looks only at the
    // sign, so any zero counts as right.
    grade.cost = againstTheCoach(kind.best, choice) ? kind.cost() : cFraction(0, kind.denominator);
    return grade;
}

QString cPracticeGrade::text(qint16 stake) const {
    static const QString dot = QStringLiteral(" \u00B7 ");
    if (best == CoachAction::Either)
        return QStringLiteral("Right") + dot +
               QStringLiteral("EITHER: both choices are worth the same") + dot + reason.text();
    if (right())
        return QStringLiteral("Right") + dot + QString(coachActionWord(best)) + dot + reason.text();
    const qint64 cents = creditCents(cost, stake);
    return QStringLiteral("%1 cost %2 credits at %3 a bet")
               .arg(choice == Decision::Ride ? QStringLiteral("Riding")
                                             : QStringLiteral("Taking down"),
                    cents == 0 ? QStringLiteral("under 0.01") : centsText(cents))
               .arg(stake) +
           dot + reason.text() + dot + QStringLiteral("the better choice: ") +
           QString(coachActionWord(best));
}
