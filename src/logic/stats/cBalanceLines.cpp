#include "cBalanceLines.h"

#include "table/cTable.h"

#include <cmath>

cBalanceLines::cBalanceLines(const cGameAnalysis& game)
    : m_game(&game), m_expectedNet(game.expectedNet.toDouble()),
      m_bonusNet((game.bonusReturn.toDouble() - 1) * cTable::kBonusBetCost) {}

std::optional<cBalancePoint> cBalanceLines::stepTo(qint64 balance) {
    if (!m_started) {
        m_started = true;
        m_at.balance = m_at.perfect = balance;
        m_at.expected = double(balance);
        return m_at;
    }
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
    m_at.expected += double(hand.stake) * (m_expectedNet - hand.decisions[0].cost.toDouble() -
                                           hand.decisions[1].cost.toDouble()) +
                     (hand.bonusPlaced ? m_bonusNet : 0.0);
    m_variance += cHistoryStats::handVariance(hand, *m_game);
    m_at.sigma = std::sqrt(m_variance);
    return m_at;
}
