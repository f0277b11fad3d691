/*
 * Follows the table's signals to keep the advice for the decision on the table, judges each
 * decision against that advice, and completes the hand's record at settlement. A new record starts
 * when a hand begins dealing. Each decision is judged against the advice held at that moment.
 * Settlement copies the table's final figures into the record, keeps it as the last hand and
 * clears the advice.
 */
#include "cCoachTracker.h"

#include "cCoach.h"

cCoachTracker::cCoachTracker(const cTable& table, Clock clock, QObject* parent)
    : QObject(parent), m_table(table), m_clock(std::move(clock)) {
    connect(&table, &cTable::stateChanged, this, &cCoachTracker::stateChanged);
    connect(&table, &cTable::decisionMade, this, &cCoachTracker::decisionMade);
    connect(&table, &cTable::handSettled, this, &cCoachTracker::handSettled);
}

void cCoachTracker::stateChanged() {
    const Hand& hand = m_table.hand();
    std::optional<cAdvice> advice;
    // At the second decision, bet 1 counts as riding only when it was not taken down.
    if (m_table.state() == TableState::FirstDecision && !m_table.dealing())
        advice = cCoach::advise(std::span(hand).first(3), true, m_table.rules());
    else if (m_table.state() == TableState::SecondDecision)
        advice =
            cCoach::advise(std::span(hand).first(4), !m_table.anteTakenDown(), m_table.rules());
    // The record is reset as a new hand is dealt, so no judgment from the previous hand carries
    // over.
    if (m_table.state() == TableState::FirstDecision && m_table.dealing())
        m_current = cHandRecord{};
    m_advice = advice;
    emit adviceChanged();
}

void cCoachTracker::decisionMade(int decisionNumber, Decision decision) {
    // Decisions made with no advice in hand, or numbered outside 1 and 2, go unjudged.
    if (!m_advice || decisionNumber < 1 || decisionNumber > 2)
        return;
    cJudgedDecision& judged = m_current.decisions[std::size_t(decisionNumber - 1)];
    judged.choice = decision;
    judged.best = m_advice->best;
    judged.reason = m_advice->reason;
    if (againstTheCoach(m_advice->best, decision))
        judged.cost = m_advice->cost();
}

void cCoachTracker::handSettled(const cSettlement& settlement) {
    cHandRecord& r = m_current;
    r.time = m_clock();
    r.rules = cRulesBook::idOf(m_table.rules()); // rules change only between hands
    r.stake = m_table.betUnit();
    r.bonusPlaced = m_table.bonusPlaced();
    r.threeCardPlaced = settlement.threeCardPlaced;
    for (int p = 0; p < kHandSize; ++p)
        r.cards[std::size_t(p)] = m_table.hand()[p];
    handRankOf(settlement.handName, r.rank);
    r.paid = settlement.total;
    r.net = r.result().net;
    r.balanceAfter = m_table.credits();
    m_last = r;
    m_advice.reset();
    emit adviceChanged();
    emit handJudged(r);
}
