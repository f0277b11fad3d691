#pragma once

#include "CoachAction.h"
#include "cFraction.h"
#include "cReason.h"

#include <QString>
#include <array>

// The coach's answer for one decision. ride and takeDown are the whole hand's
// expected net in stakes (all three main bets, the bonus bet left out, as no
// decision changes it), counted exactly over every way the hand can end:
// numerators over the number of completions (49 x 48 ordered pairs of cards
// with three cards visible, 48 cards with four).
struct cAdvice {
    std::array<qint16, 4> cards{-1, -1, -1, -1};
    int visibleCards = 0;
    bool bet1Standing = true; // always true at the first decision
    qint64 ride = 0;
    qint64 takeDown = 0;
    qint64 denominator = 1;
    CoachAction best = CoachAction::Either;
    cReason reason;

    cFraction rideValue() const { return cFraction(ride, denominator); }
    cFraction takeDownValue() const { return cFraction(takeDown, denominator); }
    // Ride minus Take Down, in stakes.
    cFraction difference() const { return cFraction(ride - takeDown, denominator); }
    // What the worse choice gives away, in stakes; zero for Either.
    cFraction cost() const;

    // The same in credits when each bet is stake credits, in hundredths of a
    // credit rounded half away from zero: 5 x -71/1176 is -30 hundredths.
    qint64 rideCents(qint16 stake) const { return centsOf(ride, stake); }
    qint64 takeDownCents(qint16 stake) const { return centsOf(takeDown, stake); }
    qint64 costCents(qint16 stake) const { return centsOf(cost().numerator(), stake); }
    qint64 centsOf(qint64 numerator, qint16 stake) const;

    // One line for the table's coach strip: the action in capitals, what the
    // other choice costs at this stake, and the reason, e.g.
    //   TAKE DOWN · riding costs 0.30 credits · low pair
    //   RIDE · taking down costs 7.18 credits · pair of tens or better
    //   EITHER · both choices are worth the same · four to an outside straight, ...
    // A cost that rounds to nothing but is not zero reads "under 0.01 credits".
    QString line(qint16 stake) const;
};
