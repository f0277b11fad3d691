#pragma once

#include "cFraction.h"
#include "table/cTable.h"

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
// the variance of luck for that way of playing. Both bets are paid from the
// same five cards, so the main bets and the bonus bet move together: each
// surprise carries the covariance of the two.
class cLuckSpread {
public:
    // What one bet nets over the 48 last cards of a set of four, in stakes
    // (net) or credits per credit of bonus bet (bonus): sums of the value, of
    // its square and of the two multiplied. Every sum fits 32 bits: the
    // largest, the squared bonus of four to a royal flush, is under 4.1e8.
    struct LastCards {
        qint32 net = 0;
        qint32 netSquare = 0;
        qint32 bonus = 0;
        qint32 bonusSquare = 0;
        qint32 product = 0;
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

    // lastCards: one entry per set of four cards, by CardSetIndex.
    explicit cLuckSpread(std::vector<LastCards> lastCards);

    // The first three cards' share, the same for every hand.
    const cFraction& dealMain() const { return m_dealMain; }
    const cFraction& dealCross() const { return m_dealCross; }
    const cFraction& dealBonus() const { return m_dealBonus; }

    // cards: at least the first four of the hand, distinct, 0..51 (only
    // those four matter). Throws std::invalid_argument for anything else.
    Parts parts(std::span<const qint16> cards, Decision first, Decision second) const;

    // The variance of a hand's luck in credits squared, with stake credits on
    // each main bet and bonusCredits on the bonus bet.
    double variance(qint16 stake, qint64 bonusCredits, std::span<const qint16> cards,
                    Decision first, Decision second) const;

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
    cFraction m_dealMain, m_dealCross, m_dealBonus;
};
