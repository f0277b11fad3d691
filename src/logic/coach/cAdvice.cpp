/*
 * Turns the coach's exact values into credit amounts and into the strip's one-line advice.
 */
#include "cAdvice.h"

#include "bankroll/MoneyText.h"

#include <cstdlib>

// The gap between the two choices with its sign dropped, so it reads the same whichever choice is
// better.
cFraction cAdvice::cost() const {
    return cFraction(std::llabs(ride - takeDown), denominator);
}

qint64 cAdvice::centsOf(qint64 numerator, qint16 stake) const {
    return creditCents(numerator, denominator, stake);
}

QString cAdvice::line(qint16 stake) const {
    static const QString dot = QStringLiteral(" \u00B7 ");
    QString middle;
    if (best == CoachAction::Either) {
        middle = QStringLiteral("both choices are worth the same");
    } else {
        const qint64 cents = costCents(stake);
        // A real cost that rounds to zero cents still shows as existing instead of reading 0.00.
        const QString amount = cents == 0 ? QStringLiteral("under 0.01") : centsText(cents);
        middle = (best == CoachAction::Ride ? QStringLiteral("taking down costs %1 credits")
                                            : QStringLiteral("riding costs %1 credits"))
                     .arg(amount);
    }
    return QString(coachActionWord(best)) + dot + middle + dot + reason.text();
}
