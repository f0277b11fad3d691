/*
 * Builds the between-hands line from a settled hand. Each decision the coach marks as a mistake
 * adds its choice, bet number, cost in credits and reason, joined by semicolons. A hand with no
 * mistakes is said to match the coach.
 */
#include "cVerdict.h"

#include "bankroll/MoneyText.h"

QString verdictLine(const cHandRecord& hand) {
    static const QString dot = QStringLiteral(" \u00B7 ");
    QStringList mistakes;
    for (int d = 0; d < 2; ++d) {
        const cJudgedDecision& decision = hand.decisions[std::size_t(d)];
        if (!decision.mistake())
            continue;
        // A cost that rounds to no cents still shows as under 0.01 rather than as nothing.
        const qint64 cents = creditCents(decision.cost, hand.stake);
        mistakes << QStringLiteral("%1 bet %2 cost %3 credits (%4)")
                        .arg(decision.choice == Decision::Ride ? QStringLiteral("riding")
                                                               : QStringLiteral("taking down"))
                        .arg(d + 1)
                        .arg(cents == 0 ? QStringLiteral("under 0.01") : centsText(cents),
                             decision.reason.text());
    }
    const QString judged = mistakes.isEmpty() ? QStringLiteral("both decisions as the coach would")
                                              : mistakes.join(QStringLiteral("; "));
    return QStringLiteral("LAST HAND") + dot + QString(handRankName(hand.rank)) + dot + judged;
}
