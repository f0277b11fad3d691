/*
 * Tests the coach against exhaustive enumeration. The game analysis is computed once in
 * initTestCase, and the slots that compare totals share it. The fast evaluator is checked against
 * the slow one on every five-card hand, and the coach's pay by rank against the pay table.
 * advise() is checked for exact differences, values, cost, reasons, refusals and advice text. The
 * every-hand loops tie each reason's action to the exact best action and sum to the whole-game
 * figures checked in wholeGame.
 */
#include "AllHands.h"
#include "TestSupport.h"
#include "cards/HandNames.h"
#include "cards/cFastEvaluator.h"
#include "cards/cHandEvaluator.h"
#include "coach/cCoach.h"
#include "coach/cGameAnalysis.h"
#include "rules/cPayTable.h"

#include <QTest>
#include <vector>

namespace {
// Turns space-separated card names into indices through card(), in the given order.
std::vector<qint16> cards(const QString& text) {
    std::vector<qint16> result;
    for (const QString& name : text.split(QLatin1Char(' ')))
        result.push_back(card(name));
    return result;
}

// Gives the action's word as a C string for qWarning's %s.
const char* actionName(CoachAction action) {
    return coachActionWord(action).data();
}
} // namespace

// Needed so QFETCH can carry columns of these two types.
Q_DECLARE_METATYPE(CoachAction)
Q_DECLARE_METATYPE(cReason::Kind)

class tst_Coach : public QObject {
    Q_OBJECT
    cGameAnalysis m_analysis;

private slots:
    // Computed once, because the every-hand slots and wholeGame all compare against it.
    void initTestCase() { m_analysis = cGameAnalysis::compute(); }

    void fastEvaluatorAgreesOnEveryHand() {
        Deck deck;
        buildDeck(deck);
        const cHandEvaluator slow(deck);
        qint64 disagreements = 0;
        // Visits all 2,598,960 hands; every disagreement is counted, but only the first five are
        // logged.
        forEachFiveCardHand([&](const Hand& h) {
            const QString fast = handRankName(cFastEvaluator::rank(h[0], h[1], h[2], h[3], h[4]));
            if (fast != slow.getHandName(h) && ++disagreements <= 5)
                qWarning("%d %d %d %d %d: %s", h[0], h[1], h[2], h[3], h[4], qPrintable(fast));
        });
        QCOMPARE(disagreements, qint64(0));
    }

    // The coach pays by rank what the table pays by name, a missing row losing.
    void rankPayFollowsThePayTable() {
        const cRules& rules = cRules::standard();
        for (int r = 0; r < kHandRankCount; ++r) {
            qint16 bonus = -1;
            // Asked at stake 1; a hand whose win is not positive is expected to lose the one
            // stake, giving −1.
            const qint32 win = cPayTable::getPayout(QString(HandNames::All[r]), 1, bonus);
            QCOMPARE(rules.mainNet(HandRank(r)), win > 0 ? win : -1);
            QCOMPARE(rules.bonusPay(HandRank(r)), qint32(bonus));
        }
    }

    // Ride minus Take Down, in stakes, for hands whose values are known.
    void difference_data() {
        // The difference is reduced; for example, the aces' 563/392 equals 3378/2352 over the 49 ×
        // 48 unreduced cases.
        QTest::addColumn<QString>("visible");
        QTest::addColumn<qint64>("numerator");
        QTest::addColumn<qint64>("denominator");
        QTest::addColumn<CoachAction>("best");
        QTest::newRow("pair of aces") << "As Ah 7d" << 563ll << 392ll << CoachAction::Ride;
        QTest::newRow("three to a royal") << "Th Jh Qh" << 31ll << 21ll << CoachAction::Ride;
        QTest::newRow("low pair, three cards")
            << "9s 9h 4d" << -71ll << 1176ll << CoachAction::TakeDown;
        QTest::newRow("outside straight, no high card")
            << "5c 6d 7s 8h" << 0ll << 1ll << CoachAction::Either;
        QTest::newRow("outside straight, ten") << "7c 8d 9s Th" << 1ll << 8ll << CoachAction::Ride;
        QTest::newRow("inside straight, three high")
            << "9c Td Js Kh" << -1ll << 8ll << CoachAction::TakeDown;
        QTest::newRow("four to a flush") << "2c 6c Jc Ac" << 15ll << 16ll << CoachAction::Ride;
        QTest::newRow("low pair, four cards")
            << "6s 6h Kd 3c" << -11ll << 24ll << CoachAction::TakeDown;
    }
    void difference() {
        QFETCH(QString, visible);
        QFETCH(qint64, numerator);
        QFETCH(qint64, denominator);
        QFETCH(CoachAction, best);
        const auto hand = cards(visible);
        // Three cards are a first decision, made with bet 1 always standing, so the bet-1-down
        // pass is skipped for them.
        for (const bool bet1 : {true, false}) {
            if (hand.size() == 3 && !bet1)
                continue;
            const cAdvice advice = cCoach::advise(hand, bet1);
            QCOMPARE(advice.difference().reduced().numerator(), numerator);
            QCOMPARE(advice.difference().reduced().denominator(), denominator);
            QCOMPARE(advice.best, best);
            // 49 × 48 = 2352 ordered unseen fourth and fifth cards for three visible cards; 48
            // fifth cards for four.
            QCOMPARE(advice.denominator, hand.size() == 3 ? 49 * 48 : 48);
        }
    }

    // The values themselves count every standing bet: with bet 1 down there is
    // one stake fewer on every outcome.
    void valuesCountEveryStandingBet() {
        // Each stake nets 45/48; Ride keeps three stakes with bet 1 standing, and each lost bet
        // removes one.
        const auto hand = cards(QStringLiteral("2c 6c Jc Ac")); // one bet nets 45/48
        const cAdvice standing = cCoach::advise(hand, true);
        QCOMPARE(standing.rideValue(), cFraction(3 * 45, 48));
        QCOMPARE(standing.takeDownValue(), cFraction(2 * 45, 48));
        const cAdvice down = cCoach::advise(hand, false);
        QCOMPARE(down.rideValue(), cFraction(2 * 45, 48));
        QCOMPARE(down.takeDownValue(), cFraction(45, 48));
        QVERIFY(!down.bet1Standing);
    }

    // With three cards, each value is the average over the fourth card of
    // the better second decision, with bet 1 standing for Ride and down for
    // Take Down.
    void threeCardValuesTakeTheBetterSecondDecision_data() {
        QTest::addColumn<QString>("visible");
        QTest::newRow("pair of aces") << "As Ah 7d";
        QTest::newRow("low pair") << "9s 9h 4d";
        QTest::newRow("suited gap") << "7c 9c Tc";
        QTest::newRow("nothing") << "2d 7h Kc";
    }
    void threeCardValuesTakeTheBetterSecondDecision() {
        QFETCH(QString, visible);
        auto hand = cards(visible);
        const cAdvice advice = cCoach::advise(hand);
        qint64 ride = 0, takeDown = 0;
        // Tries each fourth card, skipping the 3 already shown; the 49 valid ones each average
        // over 48 fifth cards, so the sums share the 49 × 48 denominator.
        hand.push_back(0);
        for (qint16 fourth = 0; fourth < 52; ++fourth) {
            hand[3] = fourth;
            if (!cCoach::checkCards(hand).isEmpty())
                continue;
            const cAdvice up = cCoach::advise(hand, true), down = cCoach::advise(hand, false);
            ride += std::max(up.ride, up.takeDown);
            takeDown += std::max(down.ride, down.takeDown);
        }
        QCOMPARE(advice.rideValue(), cFraction(ride, 49 * 48));
        QCOMPARE(advice.takeDownValue(), cFraction(takeDown, 49 * 48));
    }

    void costIsWhatTheWorseChoiceGivesAway() {
        // The cost is the size of the difference, so the low pair's −71/1176 costs 71/1176.
        QCOMPARE(cCoach::advise(cards(QStringLiteral("As Ah 7d"))).cost(), cFraction(563, 392));
        QCOMPARE(cCoach::advise(cards(QStringLiteral("9s 9h 4d"))).cost(), cFraction(71, 1176));
        QCOMPARE(cCoach::advise(cards(QStringLiteral("5c 6d 7s 8h"))).cost(), cFraction(0, 1));
    }

    void orderOfTheCardsDoesNotMatter() {
        const cAdvice a = cCoach::advise(cards(QStringLiteral("Ts 8s 9s")));
        const cAdvice b = cCoach::advise(cards(QStringLiteral("8s 9s Ts")));
        QCOMPARE(a.ride, b.ride);
        QCOMPARE(a.takeDown, b.takeDown);
        QCOMPARE(a.reason, b.reason);
    }

    void badCardsAreRefused_data() {
        QTest::addColumn<QList<int>>("visible");
        QTest::addColumn<QString>("message");
        // Card positions in the messages count from 1, and −1 is treated as an empty place rather
        // than a card.
        QTest::newRow("two cards") << QList<int>{0, 1} << "Pick three or four cards";
        QTest::newRow("five cards") << QList<int>{0, 1, 2, 3, 4} << "Pick three or four cards";
        QTest::newRow("same card twice") << QList<int>{7, 20, 7} << "Cards 1 and 3 are the same";
        QTest::newRow("past the deck") << QList<int>{0, 1, 52} << "Card 3 is not a card";
        QTest::newRow("empty place") << QList<int>{0, -1, 2, 3} << "Card 2 is not a card";
    }
    void badCardsAreRefused() {
        QFETCH(QList<int>, visible);
        QFETCH(QString, message);
        std::vector<qint16> hand(visible.begin(), visible.end());
        QVERIFY2(cCoach::checkCards(hand).startsWith(message),
                 qPrintable(cCoach::checkCards(hand)));
        // Every hand checkCards refuses must also make advise throw.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, cCoach::advise(hand));
    }

    void adviceLine_data() {
        QTest::addColumn<QString>("visible");
        QTest::addColumn<bool>("bet1");
        QTest::addColumn<int>("stake");
        QTest::addColumn<QString>("line");
        QTest::newRow("low pair at 5")
            << "9s 9h 4d" << true << 5 << "TAKE DOWN · riding costs 0.30 credits · low pair";
        QTest::newRow("aces at 100")
            << "As Ah 7d" << true << 100
            << "RIDE · taking down costs 143.62 credits · pair of tens or better";
        QTest::newRow("even straight draw") << "5c 6d 7s 8h" << false << 25
                                            << "EITHER · both choices are worth the same · four to "
                                               "an outside straight, no high card";
        QTest::newRow("flush draw, bet 1 down")
            << "2c 6c Jc Ac" << false << 5
            << "RIDE · taking down costs 4.69 credits · four to a flush";
    }
    void adviceLine() {
        QFETCH(QString, visible);
        QFETCH(bool, bet1);
        QFETCH(int, stake);
        QFETCH(QString, line);
        QCOMPARE(cCoach::advise(cards(visible), bet1).line(qint16(stake)), line);
    }

    void creditsRoundHalfAwayFromZero_data() {
        QTest::addColumn<qint64>("numerator");
        QTest::addColumn<qint64>("denominator");
        QTest::addColumn<int>("stake");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("5 x 71/1176") << 71ll << 1176ll << 5 << 30ll;
        // 5 × 1/8 credits is 62.5 cents, which rounds away from zero to 63, and to −63 for the
        // negative.
        QTest::newRow("exact half up") << 1ll << 8ll << 5 << 63ll;       // 62.5
        QTest::newRow("exact half down") << -1ll << 8ll << 5 << -63ll;   // -62.5
        // 5 × 1/2352 credits is 0.21 cents, which rounds to 0.
        QTest::newRow("just under a cent") << 1ll << 2352ll << 5 << 0ll; // 0.21
        QTest::newRow("whole credits") << 45ll << 48ll << 100 << 9375ll;
    }
    void creditsRoundHalfAwayFromZero() {
        QFETCH(qint64, numerator);
        QFETCH(qint64, denominator);
        QFETCH(int, stake);
        QFETCH(qint64, cents);
        cAdvice advice;
        // centsOf reads its numerator over this denominator; for example, 45/48 at stake 100 is
        // 93.75 credits, or 9375 cents.
        advice.denominator = denominator;
        QCOMPARE(advice.centsOf(numerator, qint16(stake)), cents);
    }

    // The cost rounds to 0 cents, yet the line must say "under 0.01" rather than show zero.
    void tinyCostSaysSo() {
        cAdvice advice;
        advice.ride = 0;
        advice.takeDown = 1;
        advice.denominator = 2352;
        advice.best = CoachAction::TakeDown;
        QVERIFY2(advice.line(5).contains(QStringLiteral("riding costs under 0.01 credits")),
                 qPrintable(advice.line(5)));
    }

    void reasons_data() {
        QTest::addColumn<QString>("visible");
        QTest::addColumn<cReason::Kind>("kind");
        using K = cReason::Kind;
        QTest::newRow("trips") << "7s 7h 7d" << K::ThreeOfAKind;
        QTest::newRow("quads") << "7s 7h 7d 7c" << K::FourOfAKind;
        QTest::newRow("two pair") << "2s 2h 5d 5c" << K::TwoPair;
        QTest::newRow("pair of tens") << "Ts Th 4d" << K::HighPair;
        QTest::newRow("pair of nines") << "9s 9h 4d 2c" << K::LowPair;
        QTest::newRow("royal, ace high") << "As Qs Ts" << K::ThreeToRoyal;
        QTest::newRow("three in a row") << "3h 4h 5h" << K::ThreeInRow;
        QTest::newRow("ace-two-three") << "Ah 2h 3h" << K::ThreeInRowTooLow;
        QTest::newRow("two-three-four") << "2h 3h 4h" << K::ThreeInRowTooLow;
        QTest::newRow("one gap, ten") << "7d 8d Td" << K::ThreeOneGapHigh;
        QTest::newRow("one gap, no high") << "5d 7d 8d" << K::ThreeOneGapNoHigh;
        QTest::newRow("two gaps, two high") << "7c Tc Jc" << K::ThreeTwoGapsTwoHigh;
        QTest::newRow("two gaps, one high") << "8c 9c Qc" << K::ThreeTwoGapsUnderTwoHigh;
        QTest::newRow("ace low with a gap") << "Ac 2c 4c" << K::ThreeAceLowGapped;
        QTest::newRow("suited, too wide") << "2c 7c Kc" << K::NothingToBuildOn;
        QTest::newRow("unsuited run") << "8c 9d Ts" << K::NothingToBuildOn;
        QTest::newRow("four to a royal") << "As Ks Js Ts" << K::FourToRoyal;
        QTest::newRow("four to a straight flush") << "5s 6s 8s 9s" << K::FourToStraightFlush;
        QTest::newRow("ace-low straight flush draw") << "As 2s 3s 5s" << K::FourToStraightFlush;
        QTest::newRow("four to a flush") << "2s 6s 9s Ks" << K::FourToFlush;
        QTest::newRow("outside, high") << "Tc Jd Qs Kh" << K::OutsideStraightHigh;
        QTest::newRow("outside, two to five") << "2c 3d 4s 5h" << K::OutsideStraightNoHigh;
        QTest::newRow("ace to four is inside") << "Ac 2d 3s 4h" << K::InsideStraightUnderFourHigh;
        QTest::newRow("jack to ace is inside") << "Jc Qd Ks Ah" << K::InsideStraightFourHigh;
        QTest::newRow("gap, four high") << "Tc Jd Ks Ah" << K::InsideStraightFourHigh;
        // Straights do not wrap from king through ace to two.
        QTest::newRow("no wrap-around") << "Qc Kd As 2h" << K::NothingToBuildOn;
    }
    void reasons() {
        QFETCH(QString, visible);
        QFETCH(cReason::Kind, kind);
        QCOMPARE(cReason::of(cards(visible)).kind(), kind);
    }

    // The reason is worked out from the cards alone; its action must still be
    // the exact one on every first decision. Summed up, these are also the
    // whole-game figures, which ties advise() and the analysis together.
    void everyThreeCardReasonAgrees() {
        // Visits each of the 22100 three-card sets once in ascending order, summing the better
        // value of each.
        qint64 mismatches = 0, rides = 0, either = 0, total = 0;
        std::array<qint16, 3> h{};
        for (h[0] = 0; h[0] < 52; ++h[0])
            for (h[1] = qint16(h[0] + 1); h[1] < 52; ++h[1])
                for (h[2] = qint16(h[1] + 1); h[2] < 52; ++h[2]) {
                    const cAdvice advice = cCoach::advise(h);
                    if (advice.reason.action() != advice.best && ++mismatches <= 5)
                        qWarning("%d %d %d: %s says %s, exact %s", h[0], h[1], h[2],
                                 qPrintable(advice.reason.text()),
                                 actionName(advice.reason.action()), actionName(advice.best));
                    rides += advice.best == CoachAction::Ride;
                    either += advice.best == CoachAction::Either;
                    total += std::max(advice.ride, advice.takeDown);
                }
        QCOMPARE(mismatches, qint64(0));
        QCOMPARE(rides, m_analysis.firstRides);
        QCOMPARE(either, m_analysis.firstEither);
        // Dividing by every set and its 49 × 48 continuations must give exactly the analysis's
        // expected net.
        QCOMPARE(cFraction(total, cGameAnalysis::kThreeCardSets * 49 * 48), m_analysis.expectedNet);
    }

    void everyFourCardReasonAgrees() {
        qint64 mismatches = 0, rides = 0, either = 0;
        std::array<qint16, 4> h{};
        for (h[0] = 0; h[0] < 52; ++h[0])
            for (h[1] = qint16(h[0] + 1); h[1] < 52; ++h[1])
                for (h[2] = qint16(h[1] + 1); h[2] < 52; ++h[2])
                    for (h[3] = qint16(h[2] + 1); h[3] < 52; ++h[3])
                        for (const bool bet1 : {true, false}) {
                            const cAdvice advice = cCoach::advise(h, bet1);
                            if (advice.reason.action() != advice.best && ++mismatches <= 5)
                                qWarning("%d %d %d %d (bet 1 %s): %s says %s, exact %s", h[0], h[1],
                                         h[2], h[3], bet1 ? "up" : "down",
                                         qPrintable(advice.reason.text()),
                                         actionName(advice.reason.action()),
                                         actionName(advice.best));
                            if (bet1) {
                                rides += advice.best == CoachAction::Ride;
                                either += advice.best == CoachAction::Either;
                            }
                        }
        QCOMPARE(mismatches, qint64(0));
        QCOMPARE(rides, m_analysis.secondRides);
        QCOMPARE(either, m_analysis.secondEither);
    }

    void wholeGame() {
        const cGameAnalysis& a = m_analysis;
        QCOMPARE(a.expectedNet, cFraction(-37963, 1082900));
        // −37963/1082900 is −0.035057 per stake, shown per hundred as −3.5057.
        QCOMPARE(QString::number(100 * a.expectedNet.toDouble(), 'f', 4),
                 QStringLiteral("-3.5057"));
        QCOMPARE(a.bonusReturn, cFraction(1152, 1547));
        QCOMPARE(a.firstRides, 1608);
        QCOMPARE(a.firstEither, 0);
        QCOMPARE(a.secondRides, 40865);
        QCOMPARE(a.secondEither, 2268);
        QCOMPARE(a.bothRide, 75108);
        QCOMPARE(a.averageWager, cFraction(331288, 270725));
        QCOMPARE(QString::number(a.standardDeviation(), 'f', 4), QStringLiteral("5.1581"));
        // The ten counts sum to 2,598,960, so every five-card hand is counted exactly once.
        const std::array<qint64, kHandRankCount> counts{4,     36,    624,    3744,   5108,
                                                        10200, 54912, 123552, 422400, 1978380};
        QCOMPARE(a.handCounts, counts);
    }
};

QTEST_GUILESS_MAIN(tst_Coach)
#include "tst_coach.moc"
