#pragma once

#include "cSettlement.h"
#include "cards/Deck.h"
#include "rules/Decision.h"
#include "rules/cRules.h"

#include <QObject>
#include <QString>
#include <optional>

class cDealPause;
class cRandomSource;

enum class TableState { Betting, FirstDecision, SecondDecision };

// The one owner of the game's state and rules: the balance, the three equal
// stakes, the hand, the two decisions and the settlement. It announces what
// happens; the window, the sounds and anything else that cares listen.
//
// Every action checks that it is allowed now and otherwise returns false and
// changes nothing, so a click that arrives late (an access key's animated
// click, a click queued behind a modal dialog) can never break a hand.
class cTable : public QObject {
    Q_OBJECT
public:
    static constexpr qint32 kCreditLimit = -20000;
    static constexpr qint32 kStartingCredits = 1000;
    static constexpr qint16 kMinBet = 5;
    static constexpr qint16 kMaxBet = 100;
    static constexpr qint16 kBetStep = 5;
    static constexpr qint16 kBonusBetCost = 1;
    static constexpr int kPlayerCards = 3;

    cTable(cRandomSource& random, cDealPause& pause, QObject* parent = nullptr);

    // The rules the table deals by (the standard ones unless set). They
    // change only between hands, never with a deal or a decision under way;
    // false, changing nothing, at any other moment or for rules with a
    // figure out of bounds.
    const cRules& rules() const { return m_rules; }
    bool setRules(const cRules& rules);

    void buildDeck();
    const Deck& deck() const { return m_deck; }

    qint32 credits() const { return m_credits; }
    // The balance as start-up found it; announces the change.
    void setCredits(qint32 credits);
    // A balance the player entered replaces the current one at once, also in
    // the middle of a hand, whose settlement then pays into the new balance.
    void resetBalance(qint32 credits);

    qint16 betUnit() const { return m_betUnit; }
    qint16 anteBet() const { return m_betUnit; }
    qint16 playBet() const { return m_betUnit; }
    qint16 pairPlusBet() const { return m_betUnit; }
    qint16 bonusWin() const { return m_bonusWin; }
    bool anteTakenDown() const { return m_anteTakenDown; }
    bool playTakenDown() const { return m_playTakenDown; }
    bool bonusPlaced() const { return m_bonusPlaced; }
    bool threeCardPlaced() const { return m_threeCardPlaced; }
    const Hand& hand() const { return m_hand; }
    // Whether position p of the current (or last) hand is face up.
    bool isRevealed(int position) const { return position < m_revealed; }
    bool handPlayed() const { return m_handPlayed; }
    const std::optional<cSettlement>& lastSettlement() const { return m_lastSettlement; }

    TableState state() const { return m_state; }
    // True while the player's three cards are being dealt with their pauses.
    bool dealing() const { return m_dealing; }

    // A hand may start only while the balance is at least the credit limit;
    // the size of the stakes is not looked at.
    bool creditLimitReached() const { return m_credits < kCreditLimit; }
    bool canStartHand() const { return m_state == TableState::Betting && !m_dealing; }
    bool canDecide() const { return m_state != TableState::Betting && !m_dealing; }
    bool canRaiseBet() const { return canStartHand() && m_betUnit < kMaxBet; }
    bool canLowerBet() const { return canStartHand() && m_betUnit > kMinBet; }

    // The common value of the three stakes: 5 to 100 in steps of 5, and only
    // between hands.
    bool setBetUnit(qint16 unit);
    bool raiseBet();
    bool lowerBet();

    // Cycles the deal delay 100, 0, 200, 100, ...; allowed in every state and
    // takes effect at the next deal.
    void cycleDealSpeed();
    qint16 dealDelay() const { return m_dealDelay; }
    QString speedCaption() const;
    // The pace in a word, for those who hear the table rather than see its
    // arrows: "slow", "medium" or "fast".
    QString speedName() const;
    int dealPauseMs() const { return 2 * m_dealDelay; }

    // Charges the bonus bet and the 3 Card Bonus (when placed and the rules
    // offer them) and the three stakes, draws five distinct cards and shows
    // the player's three, each followed by the deal pause. Refused (false)
    // outside Betting or below the credit limit.
    bool startHand(bool bonusPlaced, bool threeCardPlaced = false);
    // Ride leaves the current spot's stake up; Take Down returns it. Either
    // way the next community card is shown, and the second decision settles.
    bool decide(Decision decision);
    bool letRide() { return decide(Decision::Ride); }
    bool takeDown() { return decide(Decision::TakeDown); }

    // Total of the stakes still standing in the current or last hand, as the
    // BET display shows it: stepping the unit between hands changes the
    // stakes of the next hand, not what the last one had standing.
    qint32 standingBets() const;

signals:
    void handStarted(qint16 stake, bool bonusPlaced);
    void cardShown(int position, qint16 card);
    // decisionNumber is 1 for the ante spot's decision, 2 for the play spot's.
    void decisionMade(int decisionNumber, Decision decision);
    void handSettled(const cSettlement& settlement);
    void balanceChanged(qint32 credits);
    void balanceReset(qint32 credits);
    void betUnitChanged(qint16 unit);
    void stateChanged(TableState state);
    void rulesChanged(const cRules& rules);

private:
    void addCredits(qint64 amount);
    void setState(TableState state);
    void dealHand();
    void showCard(int position);
    cSettlement settle();

    cRandomSource& m_random;
    cDealPause& m_pause;
    Deck m_deck{};
    qint32 m_credits = 0;
    qint16 m_betUnit = kMinBet;
    qint16 m_handStake = kMinBet; // the unit the current or last hand was dealt at
    qint16 m_bonusWin = 0;
    qint16 m_dealDelay = 0;
    Hand m_hand{-1, -1, -1, -1, -1, -1};
    int m_revealed = 0;
    TableState m_state = TableState::Betting;
    bool m_dealing = false;
    bool m_handPlayed = false;
    bool m_bonusPlaced = false;
    bool m_threeCardPlaced = false;
    cRules m_rules = cRules::standard();
    bool m_anteTakenDown = false;
    bool m_playTakenDown = false;
    std::optional<cSettlement> m_lastSettlement;
};
