#include "cTable.h"

#include "cards/HandNames.h"
#include "cards/cHandEvaluator.h"
#include "cards/cPayTable.h"
#include "cards/cRandomSource.h"

#include <cmath>
#include <limits>
#include <stdexcept>

cTable::cTable(cRandomSource& random) : m_random(random) {}

void cTable::buildDeck() {
    ::buildDeck(m_deck);
}

TableState cTable::state() const {
    if (!m_handRunning)
        return TableState::Betting;
    return m_firstDecisionMade ? TableState::SecondDecision : TableState::FirstDecision;
}

void cTable::resetHand() {
    for (int p = 0; p < kHandSize; ++p)
        m_hand[p] = -1;
    m_firstDecisionMade = false;
}

void cTable::setBetUnit(qint16 unit) {
    if (unit < kMinBet || unit > kMaxBet || unit % kBetStep != 0)
        throw std::out_of_range("bet unit outside 5..100 in steps of 5");
    m_pairPlusBet = m_anteBet = m_playBet = unit;
}

void cTable::raiseBet() {
    if (!canRaiseBet())
        throw std::logic_error("bet already at its maximum");
    setBetUnit(qint16(m_pairPlusBet + kBetStep));
}

void cTable::lowerBet() {
    if (!canLowerBet())
        throw std::logic_error("bet already at its minimum");
    setBetUnit(qint16(m_pairPlusBet - kBetStep));
}

void cTable::cycleDealSpeed() {
    m_dealDelay = qint16(m_dealDelay - 100);
    if (m_dealDelay < 0)
        m_dealDelay = 200;
}

QString cTable::speedCaption() const {
    // More arrows, faster deal; the trailing spaces keep the arrows aligned.
    switch (m_dealDelay) {
    case 0:
        return QStringLiteral("Speed >>>");
    case 100:
        return QStringLiteral("Speed >>   ");
    default:
        return QStringLiteral("Speed >    ");
    }
}

void cTable::addCredits(qint64 amount) {
    // The balance never wraps: a settlement past the top stops at the top.
    const qint64 sum = qint64(m_credits) + amount;
    if (sum > std::numeric_limits<qint32>::max())
        m_credits = std::numeric_limits<qint32>::max();
    else if (sum < std::numeric_limits<qint32>::min())
        m_credits = std::numeric_limits<qint32>::min();
    else
        m_credits = qint32(sum);
}

void cTable::startHand(bool bonusPlaced) {
    if (state() != TableState::Betting)
        throw std::logic_error("a hand is already running");
    resetHand();
    m_bonusPlaced = bonusPlaced;
    if (bonusPlaced)
        addCredits(-kBonusBetCost);
    m_bonusWin = 0;
    addCredits(-m_anteBet);
    addCredits(-m_pairPlusBet);
    addCredits(-m_playBet);
    m_anteTakenDown = m_playTakenDown = false;
    m_handRunning = true;
}

void cTable::dealHand() {
    for (int p = 0; p < kHandSize; ++p) {
        qint16 c;
        do {
            c = m_random.getRandomNumber(kDeckSize - 1);
        } while (isInArray(c, m_hand, kHandSize));
        m_hand[p] = c;
    }
}

qint32 cTable::standingBets() const {
    qint32 total = m_pairPlusBet;
    if (!m_anteTakenDown)
        total += m_anteBet;
    if (!m_playTakenDown)
        total += m_playBet;
    return total;
}

int cTable::revealNext() {
    if (!m_firstDecisionMade) {
        m_firstDecisionMade = true;
        return 3;
    }
    return 4;
}

int cTable::letRide() {
    if (state() == TableState::Betting)
        throw std::logic_error("no hand to decide on");
    return revealNext();
}

int cTable::takeDown() {
    if (state() == TableState::Betting)
        throw std::logic_error("no hand to decide on");
    if (!m_firstDecisionMade) {
        addCredits(m_anteBet);
        m_anteTakenDown = true;
    } else {
        addCredits(m_playBet);
        m_playTakenDown = true;
    }
    return revealNext();
}

cSettlement cTable::settleHand() {
    if (state() != TableState::SecondDecision)
        throw std::logic_error("settling a hand before its second decision");
    cSettlement s;
    s.handName = cHandEvaluator(m_deck).getHandName(m_hand);
    s.standingStake = m_pairPlusBet;
    if (s.handName != HandNames::Nothing) {
        auto pay = [&](qint16 stake) {
            return cSpotPayout{true,
                               qint64(cPayTable::getPayout(s.handName, stake, m_bonusWin)) + stake};
        };
        s.pairPlus = pay(m_pairPlusBet);
        if (!m_anteTakenDown) {
            s.ante = pay(m_anteBet);
            s.standingStake += m_anteBet;
        }
        if (!m_playTakenDown) {
            s.play = pay(m_playBet);
            s.standingStake += m_playBet;
        }
        s.total = s.pairPlus.payout + s.ante.payout + s.play.payout;
    }
    if (m_bonusWin > 0 && m_bonusPlaced) {
        s.bonusPaid = true;
        s.bonusWin = m_bonusWin;
        s.total += m_bonusWin;
    }
    addCredits(s.total);
    // nearbyint rounds half to even in the default rounding mode.
    s.ratio = qint64(std::nearbyint(10.0 * double(s.total) / double(s.standingStake)));
    m_handRunning = false;
    m_firstDecisionMade = false;
    return s;
}

QString cTable::settlementSound(const cSettlement& settlement, qint16 soundLevel) {
    if (settlement.ratio >= 300)
        return QStringLiteral("super");
    if (settlement.ratio >= 200)
        return QStringLiteral("big win");
    if (m_random.getRandomNumber(5) < soundLevel && settlement.ratio >= 16)
        return QStringLiteral("small win");
    if (m_random.getRandomNumber(5) < soundLevel && settlement.ratio == 0)
        return QStringLiteral("nothing");
    return {};
}
