#include "cCoach.h"

#include "cards/cFastEvaluator.h"

#include <algorithm>
#include <stdexcept>

namespace {
constexpr qint64 kFourCardCompletions = 48;
constexpr qint64 kThreeCardCompletions = 49 * 48;

using PerRank = std::array<qint64, kHandRankCount>;

// What one standing main bet nets for each final hand, in stakes.
PerRank mainNets(const cRules& rules) {
    PerRank net{};
    for (int r = 0; r < kHandRankCount; ++r)
        net[std::size_t(r)] = rules.mainNet(HandRank(r));
    return net;
}

// The sum over every last card of what one standing bet nets, in stakes.
qint64 lastCardSum(int a, int b, int c, int d, const PerRank& net) {
    qint64 sum = 0;
    for (int e = 0; e < 52; ++e) {
        if (e != a && e != b && e != c && e != d)
            sum += net[std::size_t(cFastEvaluator::rank(a, b, c, d, e))];
    }
    return sum;
}

CoachAction better(qint64 ride, qint64 takeDown) {
    if (ride == takeDown)
        return CoachAction::Either;
    return ride > takeDown ? CoachAction::Ride : CoachAction::TakeDown;
}
} // namespace

QString cCoach::checkCards(std::span<const qint16> visible) {
    if (visible.size() != 3 && visible.size() != 4)
        return QStringLiteral("Pick three or four cards: the coach advises on the first "
                              "decision with three cards and on the second with four.");
    for (std::size_t i = 0; i < visible.size(); ++i) {
        if (visible[i] < 0 || visible[i] > 51)
            return QStringLiteral("Card %1 is not a card of the deck.").arg(i + 1);
        for (std::size_t j = 0; j < i; ++j)
            if (visible[j] == visible[i])
                return QStringLiteral("Cards %1 and %2 are the same card: a deck holds each "
                                      "card once.")
                    .arg(j + 1)
                    .arg(i + 1);
    }
    return {};
}

cAdvice cCoach::advise(std::span<const qint16> visible, bool bet1Standing, const cRules& rules) {
    if (const QString problem = checkCards(visible); !problem.isEmpty())
        throw std::invalid_argument(problem.toStdString());
    const PerRank net = mainNets(rules);
    cAdvice advice;
    std::copy(visible.begin(), visible.end(), advice.cards.begin());
    advice.visibleCards = int(visible.size());
    advice.reason = cReason::of(visible);
    const int a = visible[0], b = visible[1], c = visible[2];
    if (visible.size() == 4) {
        // The second decision risks one stake on top of those already standing.
        const qint64 perBet = lastCardSum(a, b, c, visible[3], net);
        const qint64 standing = bet1Standing ? 2 : 1;
        advice.bet1Standing = bet1Standing;
        advice.ride = (standing + 1) * perBet;
        advice.takeDown = standing * perBet;
        advice.denominator = kFourCardCompletions;
    } else {
        // Each unordered pair of cards to come is named once and counted for
        // both of its cards as the fourth: perBet[f] sums one bet over every
        // last card after fourth card f.
        std::array<qint64, 52> perBet{};
        for (int f = 0; f < 52; ++f) {
            if (f == a || f == b || f == c)
                continue;
            for (int g = f + 1; g < 52; ++g) {
                if (g == a || g == b || g == c)
                    continue;
                const qint64 m = net[std::size_t(cFastEvaluator::rank(a, b, c, f, g))];
                perBet[f] += m;
                perBet[g] += m;
            }
        }
        // Whatever bet 1 does, bet 2 then rides only when it nets more than nothing.
        for (int f = 0; f < 52; ++f) {
            const qint64 bestOfBet2 = std::max<qint64>(perBet[f], 0);
            advice.ride += 2 * perBet[f] + bestOfBet2;
            advice.takeDown += perBet[f] + bestOfBet2;
        }
        advice.denominator = kThreeCardCompletions;
    }
    advice.best = better(advice.ride, advice.takeDown);
    return advice;
}
