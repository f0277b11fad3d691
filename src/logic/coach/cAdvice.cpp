#include "cAdvice.h"

#include <cstdlib>

cFraction cAdvice::cost() const {
    return cFraction(std::llabs(ride - takeDown), denominator);
}

qint64 cAdvice::centsOf(qint64 numerator, qint16 stake) const {
    return creditCents(numerator, denominator, stake);
}

QString centsText(qint64 cents) {
    const qint64 whole = std::llabs(cents) / 100, hundredths = std::llabs(cents) % 100;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(hundredths, 2, 10, QLatin1Char('0'));
}

QString cAdvice::line(qint16 stake) const {
    static const QString dot = QStringLiteral(" \u00B7 ");
    QString middle;
    if (best == CoachAction::Either) {
        middle = QStringLiteral("both choices are worth the same");
    } else {
        const qint64 cents = costCents(stake);
        const QString amount = cents == 0 ? QStringLiteral("under 0.01") : centsText(cents);
        middle = (best == CoachAction::Ride ? QStringLiteral("taking down costs %1 credits")
                                            : QStringLiteral("riding costs %1 credits"))
                     .arg(amount);
    }
    return QString(coachActionWord(best)) + dot + middle + dot + reason.text();
}
