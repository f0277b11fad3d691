/*
 * Follows three running balances across the history, the actual, a perfect-play and an expected
 * one, with the spread of luck around the expected line. addHand() advances them hand by hand, and
 * stepTo() shifts all three when the balance changes between hands.
 */
#include "cBalanceLines.h"

#include "table/cTable.h"

#include <cmath>

cBalanceLines::cBalanceLines(const cGameAnalysis& game) : m_game(&game) {}

std::optional<cBalancePoint> cBalanceLines::stepTo(qint64 balance) {
    if (!m_started) {
        m_started = true;
        m_at.balance = m_at.perfect = balance;
        m_at.expected = double(balance);
        return m_at;
    }
    // Outside a hand all three lines move by the same delta, so the gaps that show luck and
    // mistakes stay as they were; only the returned copy is marked as a step.
    if (balance == m_at.balance)
        return std::nullopt;
    const qint64 delta = balance - m_at.balance;
    m_at.balance += delta;
    m_at.perfect += delta;
    m_at.expected += double(delta);
    cBalancePoint step = m_at;
    step.step = true;
    return step;
}

const cBalancePoint& cBalanceLines::addHand(const cHandRecord& hand) {
    ++m_at.hand;
    m_at.balance = hand.balanceAfter;
    m_at.perfect += cHistoryStats::perfectNet(hand);
    // The plot needs no exactness, and this runs for every hand read.
    const cGameAnalysis& game = cHistoryStats::analysisFor(hand, *m_game);
    m_at.expected +=
        double(hand.stake) * (game.expectedNetValue - hand.decisions[0].cost.toDouble() -
                              hand.decisions[1].cost.toDouble()) +
        (hand.bonusPlaced ? (game.bonusReturnValue - 1) * cTable::kBonusBetCost : 0.0) +
        (hand.threeCardPlaced ? (game.threeCardReturnValue - 1) * hand.dealtBy().threeCardStake
                              : 0.0);
    // Variances of hands add, so sigma is the square root of the running sum.
    m_variance += cHistoryStats::handVariance(hand, *m_game);
    m_at.sigma = std::sqrt(m_variance);
    return m_at;
}
