#pragma once

#include "cSettlement.h"
#include "cards/Deck.h"

#include <QString>

class cRandomSource;

enum class TableState { Betting, FirstDecision, SecondDecision };

// The table's state and rules, free of any widget: the balance, the three
// equal stakes, the hand, the two decisions and the settlement. The main
// window asks it what to do and shows the answer.
class cTable {
public:
    static constexpr qint32 kCreditLimit = -20000;
    static constexpr qint32 kStartingCredits = 1000;
    static constexpr qint16 kMinBet = 5;
    static constexpr qint16 kMaxBet = 100;
    static constexpr qint16 kBetStep = 5;
    static constexpr qint16 kBonusBetCost = 1;

    explicit cTable(cRandomSource& random);

    void buildDeck();
    const Deck& deck() const { return m_deck; }

    qint32 credits() const { return m_credits; }
    void setCredits(qint32 credits) { m_credits = credits; }
    qint16 anteBet() const { return m_anteBet; }
    qint16 playBet() const { return m_playBet; }
    qint16 pairPlusBet() const { return m_pairPlusBet; }
    qint16 bonusWin() const { return m_bonusWin; }
    bool firstDecisionMade() const { return m_firstDecisionMade; }
    bool anteTakenDown() const { return m_anteTakenDown; }
    bool playTakenDown() const { return m_playTakenDown; }
    bool bonusPlaced() const { return m_bonusPlaced; }
    const Hand& hand() const { return m_hand; }
    qint16 dealDelay() const { return m_dealDelay; }
    TableState state() const;

    // Empties positions 0..4 and forgets the first decision.
    void resetHand();

    // A hand may start only while the balance is at least the credit limit;
    // the size of the stakes is not looked at.
    bool creditLimitReached() const { return m_credits < kCreditLimit; }

    // The bet unit is the common value of the three stakes.
    void setBetUnit(qint16 unit);
    void raiseBet();
    void lowerBet();
    bool canRaiseBet() const { return m_pairPlusBet < kMaxBet; }
    bool canLowerBet() const { return m_pairPlusBet > kMinBet; }

    // Cycles the deal delay 100, 0, 200, 100, ...
    void cycleDealSpeed();
    QString speedCaption() const;
    int dealPauseMs() const { return 2 * m_dealDelay; }

    // Charges the bonus bet (when placed) and the three stakes, clears the
    // hand and the taken-down marks, and enters the first decision.
    void startHand(bool bonusPlaced);
    // Draws five distinct card indices by rejection: only a repeating
    // position is drawn again.
    void dealHand();

    // Total of the stakes still standing, as the BET display shows it.
    qint32 standingBets() const;

    // Each returns the hand position it reveals (3, then 4).
    int letRide();
    int takeDown();

    // Names the final hand, pays every standing spot and the bonus, and puts
    // the total into the balance. The table is back in Betting afterwards.
    cSettlement settleHand();

    // The sound category the settlement asks for, or an empty text for none.
    // Draws from the random source exactly as the rule says, so that a test
    // can script the draws.
    QString settlementSound(const cSettlement& settlement, qint16 soundLevel);

private:
    void addCredits(qint64 amount);
    int revealNext();

    cRandomSource& m_random;
    qint32 m_credits = 0;
    Deck m_deck{};
    qint16 m_pairPlusBet = kMinBet;
    qint16 m_anteBet = kMinBet;
    qint16 m_playBet = kMinBet;
    bool m_firstDecisionMade = false;
    qint16 m_bonusWin = 0;
    Hand m_hand{-1, -1, -1, -1, -1, -1};
    qint16 m_dealDelay = 0;
    bool m_handRunning = false;
    bool m_bonusPlaced = false;
    bool m_anteTakenDown = false;
    bool m_playTakenDown = false;
};
