#pragma once

#include "rules/Decision.h"
#include "rules/ThreeCardRank.h"

#include <array>
#include <span>
#include <vector>

// How far one hand's luck can stray, given the cards seen and the choices
// made. Luck (the net less the expected value as played, see cHistoryStats)
// is the sum of three surprises, each with mean zero given what came before:
// the first three cards against the whole game, the fourth card against what
// the first choice was worth (with the better second choice after it), and
// the last card against what the second choice was worth. A hand's variance
// is the sum of the three surprises' variances, each taken over the cards
// that could still come when it was drawn; averaged over every deal, it is
// the variance of luck for that way of playing. Every bet is paid from the
// same cards, so the main bets and the side bets move together: each
// surprise carries their covariances. The 3 Card Bonus is settled by the
// first three cards alone, so it takes part in the first surprise only.
class cLuckSpread {
public:
    // What one bet nets over the 48 last cards of a set of four, in stakes
    // (net) or credits per credit of bonus bet (bonus): sums of the value, of
    // its square and of the two multiplied. Within the rules' bounds every
    // sum fits 64 bits with room to spare.
    struct LastCards {
        qint64 net = 0;
        qint64 netSquare = 0;
        qint64 bonus = 0;
        qint64 bonusSquare = 0;
        qint64 product = 0;
    };

    // The hand's own part of its variance, exact: numerators over
    // kDenominator of the fourth and last cards' share, in stakes squared
    // (main), stakes x credits (cross) and credits squared (bonus), each per
    // unit of its bets.
    struct Parts {
        qint64 main = 0;
        qint64 cross = 0;
        qint64 bonus = 0;
    };
    static constexpr qint64 kDenominator = 49 * 48 * 49 * 48;

    // lastCards: one entry per set of four cards, by CardSetIndex;
    // threeCards: each set of three cards' three-card hand, by CardSetIndex;
    // threeCardBack: what the 3 Card Bonus returns per credit for each (all
    // 0 where the rules do not offer it).
    cLuckSpread(std::vector<LastCards> lastCards, const std::vector<ThreeCardRank>& threeCards,
                const std::array<qint64, kThreeCardRankCount>& threeCardBack);

    // The first three cards' share, the same for every hand: variances of
    // the main bets (per stake), the bonus bet and the 3 Card Bonus (per
    // credit), and their covariances.
    double dealMain() const { return m_dealMain; }
    double dealCross() const { return m_dealCross; }
    double dealBonus() const { return m_dealBonus; }
    double dealThree() const { return m_dealThree; }
    double dealMainThree() const { return m_dealMainThree; }
    double dealBonusThree() const { return m_dealBonusThree; }

    // cards: at least the first four of the hand, distinct, 0..51 (only
    // those four matter). Throws std::invalid_argument for anything else.
    Parts parts(std::span<const qint16> cards, Decision first, Decision second) const;

    // The variance of a hand's luck in credits squared, with stake credits on
    // each main bet, bonusCredits on the bonus bet and threeCardCredits on
    // the 3 Card Bonus.
    double variance(qint16 stake, qint64 bonusCredits, qint64 threeCardCredits,
                    std::span<const qint16> cards, Decision first, Decision second) const;

private:
    // For one set of three cards: the fourth card's share, over kDenominator,
    // by whether bet 1 rides.
    struct FourthCard {
        std::array<qint64, 2> main{};
        std::array<qint64, 2> cross{};
        qint64 bonus = 0;
    };

    std::vector<LastCards> m_lastCards;
    std::vector<FourthCard> m_fourthCard;
    // Sums over every deal, divided once: with a generous pay table they
    // pass what an exact fraction of 64 bits holds.
    double m_dealMain = 0, m_dealCross = 0, m_dealBonus = 0;
    double m_dealThree = 0, m_dealMainThree = 0, m_dealBonusThree = 0;
};
