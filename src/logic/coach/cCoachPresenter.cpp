/*
 * Builds every text the coach shows from a cAdvice and the stake: the table strip, the Coach
 * window's fields, the table-hand heading and the question asked before a mistake. The anonymous
 * helpers each format one field for adviceTexts. stripText chooses between live advice, the last
 * hand's verdict and nothing.
 */
#include "cCoachPresenter.h"

#include "CardText.h"
#include "bankroll/MoneyText.h"
#include "cVerdict.h"

#include <span>

namespace {
// "+1887/1176 of a stake = +8.02 credits"
QString valueText(const cFraction& value, qint64 cents) {
    // A plus sign is added only to a positive credit amount; zero gets none.
    return QStringLiteral("%1 of a stake = %2%3 credits")
        .arg(value.toSignedString(), cents > 0 ? QStringLiteral("+") : QString(), centsText(cents));
}

QString situationText(const cAdvice& advice, qint16 stake) {
    // Three visible cards mean the first decision and four the second, where bet 1's state is
    // named as well.
    const QString decision = advice.visibleCards == 3
                                 ? QStringLiteral("First decision, on bet 1")
                                 : QStringLiteral("Second decision, on bet 2, with bet 1 %1")
                                       .arg(advice.bet1Standing ? QStringLiteral("standing")
                                                                : QStringLiteral("taken down"));
    // The first arg fills %1 and %2 together, and the second fills %3 with the stake.
    return QStringLiteral("%1 \u00B7 %2 \u00B7 %3 credits a bet")
        .arg(decision, cCoachPresenter::cardsText(advice))
        .arg(stake);
}

// Names the worse choice, because the cost is what that choice gives away.
QString costText(const cAdvice& advice, qint16 stake) {
    if (advice.best == CoachAction::Either)
        return QStringLiteral("nothing: both choices are worth the same");
    return QStringLiteral("%1 %2 credits (%3 of a stake)")
        .arg(advice.best == CoachAction::Ride ? QStringLiteral("taking down")
                                              : QStringLiteral("riding"),
             centsText(advice.costCents(stake)), advice.cost().toString());
}
} // namespace

QString cCoachPresenter::stripText(cCoachSettings::Mode mode, bool asked,
                                   const std::optional<cAdvice>& advice,
                                   const std::optional<cHandRecord>& lastHand, bool dealing,
                                   qint16 stake) {
    using Mode = cCoachSettings::Mode;
    // With the coach off, the strip speaks only when asked, and then only to say how to turn it
    // on.
    if (mode == Mode::Off && asked)
        return QStringLiteral("The coach is off \u00B7 F2 opens the Coach window, where it can "
                              "be turned on");
    // Live advice wins over the last hand's verdict, and the verdict is held back while a deal is
    // under way.
    const bool wanted = mode == Mode::Always || (mode == Mode::OnRequest && asked);
    if (wanted && advice)
        return advice->line(stake);
    if (wanted && lastHand && !dealing)
        return verdictLine(*lastHand);
    // Off and not asked, OnRequest without a request, or wanted with nothing to show: the strip
    // stays empty.
    return {};
}

// Every field comes from the same advice and stake, so the window's figures agree with the strip's
// line.
cAdviceTexts cCoachPresenter::adviceTexts(const cAdvice& advice, qint16 stake) {
    return {situationText(advice, stake),
            valueText(advice.rideValue(), advice.rideCents(stake)),
            valueText(advice.takeDownValue(), advice.takeDownCents(stake)),
            QString(coachActionWord(advice.best)),
            costText(advice, stake),
            advice.reason.text(),
            advice.line(stake)};
}

QString cCoachPresenter::tableHandText(const std::optional<cAdvice>& advice, bool handOver) {
    if (!advice)
        return QStringLiteral("No decision at the table yet. Deal a hand, or pick cards of your "
                              "own.");
    return (handOver ? QStringLiteral("Last decision of the hand: %1")
                     : QStringLiteral("On the table: %1"))
        .arg(cardsText(*advice));
}

// Phrased against the chosen action: the coach is taken to advise the opposite, and the cost is
// what the chosen action gives away.
cMistakeQuestion cCoachPresenter::mistakeQuestion(const cAdvice& advice, Decision chosen,
                                                  qint16 stake) {
    const bool riding = chosen == Decision::Ride;
    const QString question =
        QStringLiteral("The coach would %1 here: %2 costs %3 credits on average (%4).")
            .arg(riding ? QStringLiteral("take this bet down") : QStringLiteral("let it ride"),
                 riding ? QStringLiteral("riding") : QStringLiteral("taking it down"),
                 centsText(advice.costCents(stake)), advice.reason.text());
    // The answers are to keep the choice, to switch to the other action, or to go back.
    return {question,
            {riding ? QStringLiteral("Ride anyway") : QStringLiteral("Take down anyway"),
             riding ? QStringLiteral("Take down instead") : QStringLiteral("Ride instead"),
             QStringLiteral("Go back")}};
}

// Only the visible cards are spelled out. Unused slots hold -1, which would print as a question
// mark.
QString cCoachPresenter::cardsText(const cAdvice& advice) {
    return ::cardsText(std::span(advice.cards).first(std::size_t(advice.visibleCards)));
}
