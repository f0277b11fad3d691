#include "cTable.h"

#include "cDealPause.h"
#include "cards/cRandomSource.h"
#include "rules/cHandResult.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>
#include <limits>

cTable::cTable(cRandomSource& random, cDealPause& pause, QObject* parent)
    : QObject(parent), m_random(random), m_pause(pause) {}

bool cTable::setRules(const cRules& rules) {
    if (!canStartHand() || !rules.problem().isEmpty())
        return false;
    if (rules != m_rules) {
        m_rules = rules;
        emit rulesChanged(m_rules);
    }
    return true;
}

void cTable::buildDeck() {
    ::buildDeck(m_deck);
}

void cTable::setCredits(qint32 credits) {
    m_credits = credits;
    emit balanceChanged(m_credits);
}

void cTable::resetBalance(qint32 credits) {
    setCredits(credits);
    emit balanceReset(m_credits);
}

void cTable::setState(TableState state) {
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(m_state);
}

bool cTable::setBetUnit(qint16 unit) {
    if (!canStartHand() || unit < kMinBet || unit > kMaxBet || unit % kBetStep != 0)
        return false;
    if (unit != m_betUnit) {
        m_betUnit = unit;
        emit betUnitChanged(m_betUnit);
    }
    return true;
}

bool cTable::raiseBet() {
    return canRaiseBet() && setBetUnit(qint16(m_betUnit + kBetStep));
}

bool cTable::lowerBet() {
    return canLowerBet() && setBetUnit(qint16(m_betUnit - kBetStep));
}

void cTable::cycleDealSpeed() {
    m_dealDelay = qint16(m_dealDelay - 100);
    if (m_dealDelay < 0)
        m_dealDelay = 200;
}

namespace {
// Each pace as the button shows it and as it is said. More arrows, faster
// deal; the trailing spaces keep the arrows aligned.
struct cSpeedWords {
    const char* caption;
    const char* name;
};
cSpeedWords speedWords(qint16 dealDelay) {
    switch (dealDelay) {
    case 0:
        return {"Speed >>>", "fast"};
    case 100:
        return {"Speed >>   ", "medium"};
    default:
        return {"Speed >    ", "slow"};
    }
}
} // namespace

QString cTable::speedCaption() const {
    return QLatin1String(speedWords(m_dealDelay).caption);
}

QString cTable::speedName() const {
    return QLatin1String(speedWords(m_dealDelay).name);
}

void cTable::addCredits(qint64 amount) {
    // The balance never wraps: a settlement past the top stops at the top.
    const qint64 sum = qint64(m_credits) + amount;
    m_credits = qint32(std::clamp<qint64>(sum, std::numeric_limits<qint32>::min(),
                                          std::numeric_limits<qint32>::max()));
}

bool cTable::startHand(bool bonusPlaced, bool threeCardPlaced) {
    if (!canStartHand() || creditLimitReached())
        return false;
    for (qint16& position : m_hand)
        position = -1;
    m_revealed = 0;
    // A side bet the rules do not offer cannot be placed.
    m_bonusPlaced = bonusPlaced && m_rules.bonus.has_value();
    m_threeCardPlaced = threeCardPlaced && m_rules.threeCard.has_value();
    if (m_bonusPlaced)
        addCredits(-kBonusBetCost);
    if (m_threeCardPlaced)
        addCredits(-qint64(m_rules.threeCardStake));
    m_bonusWin = 0;
    m_handStake = m_betUnit;
    addCredits(-3 * qint64(m_betUnit)); // ante, pair plus and play
    m_anteTakenDown = m_playTakenDown = false;
    m_lastSettlement.reset();
    m_handPlayed = true;
    {
        // No other action may run while the cards come out, even if the
        // pause lets a timer fire.
        QScopedValueRollback dealing(m_dealing, true);
        setState(TableState::FirstDecision);
        emit balanceChanged(m_credits);
        emit handStarted(m_betUnit, m_bonusPlaced);
        dealHand();
    }
    emit stateChanged(m_state); // decisions are possible from here on
    return true;
}

void cTable::dealHand() {
    // Rejection sampling: only a position whose draw repeats an earlier card
    // is drawn again.
    for (int p = 0; p < kHandSize; ++p) {
        qint16 c;
        do {
            c = m_random.getRandomNumber(kDeckSize - 1);
        } while (isInArray(c, m_hand, kHandSize));
        m_hand[p] = c;
    }
    for (int p = 0; p < kPlayerCards; ++p) {
        showCard(p);
        m_pause.pause(dealPauseMs()); // the third card is followed by a pause too
    }
}

void cTable::showCard(int position) {
    m_revealed = position + 1;
    emit cardShown(position, m_hand[position]);
}

qint32 cTable::standingBets() const {
    qint32 total = m_handStake;
    if (!m_anteTakenDown)
        total += m_handStake;
    if (!m_playTakenDown)
        total += m_handStake;
    return total;
}

bool cTable::decide(Decision decision) {
    if (!canDecide())
        return false;
    const bool first = m_state == TableState::FirstDecision;
    if (decision == Decision::TakeDown) {
        addCredits(m_betUnit);
        (first ? m_anteTakenDown : m_playTakenDown) = true;
        emit balanceChanged(m_credits);
    }
    emit decisionMade(first ? 1 : 2, decision);
    if (first) {
        setState(TableState::SecondDecision);
        showCard(3);
        return true;
    }
    showCard(4);
    const cSettlement settlement = settle();
    m_lastSettlement = settlement;
    setState(TableState::Betting);
    emit balanceChanged(m_credits);
    emit handSettled(settlement);
    return true;
}

cSettlement cTable::settle() {
    const cHandResult result = handResult(m_rules, std::span<const qint16, 5>(m_hand.data(), 5),
                                          {m_betUnit, m_bonusPlaced, m_threeCardPlaced,
                                           m_anteTakenDown ? Decision::TakeDown : Decision::Ride,
                                           m_playTakenDown ? Decision::TakeDown : Decision::Ride});
    cSettlement s;
    s.handName = handRankName(result.rank);
    s.standingStake = m_betUnit * (1 + int(!m_anteTakenDown) + int(!m_playTakenDown));
    const bool pays = result.spotPaid > 0;
    s.pairPlus = {pays, result.spotPaid};
    if (!m_anteTakenDown)
        s.ante = {pays, result.spotPaid};
    if (!m_playTakenDown)
        s.play = {pays, result.spotPaid};
    // The table shows the bonus its rules would pay whether or not it was
    // placed, as it always has; only a placed bonus is paid.
    m_bonusWin = qint16(m_rules.bonusPay(result.rank));
    s.bonusPaid = result.bonusPaid > 0;
    s.bonusWin = s.bonusPaid ? qint16(result.bonusPaid) : 0;
    s.threeCardPlaced = m_threeCardPlaced;
    s.threeCardRank = result.threeCardRank;
    s.threeCardPaid = result.threeCardPaid;
    s.total = result.paid;
    addCredits(s.total);
    // nearbyint rounds half to even in the default rounding mode.
    s.ratio = qint64(std::nearbyint(10.0 * double(s.total) / double(s.standingStake)));
    return s;
}
