#include "HistoryFixture.h"
#include "cards/cFastEvaluator.h"
#include "coach/cCoach.h"
#include "history/cHistoryExport.h"
#include "history/cHistoryFormat.h"
#include "history/cHistoryReader.h"
#include "rules/RulesFile.h"
#include "rules/cRules.h"
#include "stats/cHistoryStats.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>

// The standard fixture, counted by hand (see HistoryFixture.h):
//   1  A♣ A♦ 7♠ 2♥ K♥  stake 10, bonus  T R  Tens or Better  net   +19  balance  1019
//      bet 1 taken down on a high pair: costs 563/392 of a stake
//   2  5♣ 5♦ 9♠ 2♥ K♥  stake 5         R T  Nothing         net   -10  balance  1009
//      bet 1 ridden on a low pair: costs 71/1176 of a stake
//   3  2♣ 7♦ J♠ 4♥ 9♥  stake 5         T T  Nothing         net    -5  balance  1004
//      reset to 500
//   4  10♥ J♥ Q♥ K♥ A♥ stake 5, bonus  R R  Royal Flush     net +34999 balance 35499
//   5  5♣ 6♦ 7♠ 8♥ 2♣  stake 5         T R  Nothing         net   -10  balance 35489
//      bet 2 worth the same either way
// Perfect play's expected net is -37963/1082900 of a stake and the bonus bet
// returns 1152/1547 of its credit, so luck is the net less the sum of
//   stake x (-37963/1082900 - costs) + (bonus ? 1152/1547 - 1 : 0).
namespace {
std::span<const cHistoryEntry> slice(const cHistoryFixture& f, int first, int count) {
    return std::span(f.entries()).subspan(std::size_t(first), std::size_t(count));
}

const cGameAnalysis& game() {
    return cGameAnalysis::shared();
}

// The three ways of playing the band is checked against over every deal.
enum Way { Coach, BothDown, BothRide };
struct Setting {
    qint16 stake;
    bool bonus;
};
constexpr std::array<Setting, 2> kSettings{{{1, false}, {5, true}}};

// Luck in credits is stake x L + bonus bet x (B - R): L the main bets' luck
// per stake, B what the bonus bet paid and R its expected return.
struct LuckOverEveryDeal {
    std::array<long double, 3> mainSquare{}; // E[L^2] by way
    std::array<long double, 3> mainBonus{};  // E[L (B - R)] by way
    long double bonusSquare = 0;             // E[(B - R)^2]
    // The band's variance averaged over every deal, by way and setting.
    std::array<std::array<long double, kSettings.size()>, 3> band{};

    long double variance(int way, Setting s) const {
        const long double k = s.stake, c = s.bonus ? cTable::kBonusBetCost : 0;
        return k * k * mainSquare[std::size_t(way)] + 2 * k * c * mainBonus[std::size_t(way)] +
               c * c * bonusSquare;
    }
};

// Every deal of three cards, then every fourth and every last card, with the
// coach's advice at both decisions and the costs it gives, as the history
// records them; and the band's variance of every hand so played.
const LuckOverEveryDeal& luckOverEveryDeal() {
    static const LuckOverEveryDeal deals = [] {
        std::array<qint32, kHandRankCount> net{}, pay{};
        for (int r = 0; r < kHandRankCount; ++r) {
            net[std::size_t(r)] = cRules::standard().mainNet(HandRank(r));
            pay[std::size_t(r)] = cRules::standard().bonusPay(HandRank(r));
        }
        // 2352 x (what the main bets netted per stake + cost 1 + cost 2).
        std::array<__int128, 3> x{}, xx{}, xb{};
        __int128 b = 0, bb = 0;
        qint64 paths = 0, hands = 0;
        LuckOverEveryDeal d;
        cHandRecord hand;
        for (qint16 c1 = 0; c1 < 52; ++c1)
            for (qint16 c2 = c1 + 1; c2 < 52; ++c2)
                for (qint16 c3 = c2 + 1; c3 < 52; ++c3) {
                    const cAdvice first = cCoach::advise(std::array<qint16, 3>{c1, c2, c3});
                    const std::array<bool, 3> rides1{first.best == CoachAction::Ride, false, true};
                    std::array<qint64, 3> cost1{}; // in 2352nds of a stake
                    for (std::size_t w = 0; w < 3; ++w)
                        cost1[w] = std::max(first.ride, first.takeDown) -
                                   (rides1[w] ? first.ride : first.takeDown);
                    for (qint16 c4 = 0; c4 < 52; ++c4) {
                        if (c4 == c1 || c4 == c2 || c4 == c3)
                            continue;
                        const std::array<qint16, 4> four{c1, c2, c3, c4};
                        const cAdvice second = cCoach::advise(four);
                        // In 48ths of a stake, the same whatever bet 1 did.
                        const qint64 rideMinusDown = second.ride - second.takeDown;
                        const std::array<bool, 3> rides2{second.best == CoachAction::Ride, false,
                                                         true};
                        std::array<qint64, 3> cost2{}, standing{};
                        for (std::size_t w = 0; w < 3; ++w) {
                            cost2[w] =
                                std::max<qint64>(rides2[w] ? -rideMinusDown : rideMinusDown, 0);
                            standing[w] = 1 + rides1[w] + rides2[w];
                        }
                        qint16 fifth = -1;
                        for (qint16 c5 = 0; c5 < 52; ++c5) {
                            if (std::find(four.begin(), four.end(), c5) != four.end())
                                continue;
                            fifth = c5;
                            const HandRank r = cFastEvaluator::rank(c1, c2, c3, c4, c5);
                            const qint64 m = net[std::size_t(r)], paid = pay[std::size_t(r)];
                            for (std::size_t w = 0; w < 3; ++w) {
                                const __int128 v =
                                    2352 * standing[w] * m + cost1[w] + 49 * cost2[w];
                                x[w] += v;
                                xx[w] += v * v;
                                xb[w] += v * paid;
                            }
                            b += paid;
                            bb += paid * paid;
                            ++paths;
                        }
                        // The band depends on the first four cards only.
                        hand.cards = {c1, c2, c3, c4, fifth};
                        for (std::size_t w = 0; w < 3; ++w) {
                            hand.decisions[0].choice =
                                rides1[w] ? Decision::Ride : Decision::TakeDown;
                            hand.decisions[1].choice =
                                rides2[w] ? Decision::Ride : Decision::TakeDown;
                            for (std::size_t s = 0; s < kSettings.size(); ++s) {
                                hand.stake = kSettings[s].stake;
                                hand.bonusPlaced = kSettings[s].bonus;
                                d.band[w][s] += cHistoryStats::handVariance(hand, game());
                            }
                        }
                        ++hands;
                    }
                }
        // Luck is measured from perfect play's expectation and the bonus
        // bet's return, whatever the count above makes of them.
        const long double n = paths, unit = 2352, v0 = game().expectedNet.toDouble(),
                          r = game().bonusReturn.toDouble(), meanB = (long double)b / n;
        for (std::size_t w = 0; w < 3; ++w) {
            const long double mean = (long double)x[w] / (unit * n);
            d.mainSquare[w] = (long double)xx[w] / (unit * unit * n) - 2 * v0 * mean + v0 * v0;
            d.mainBonus[w] = (long double)xb[w] / (unit * n) - r * mean - v0 * meanB + v0 * r;
            for (long double& band : d.band[w])
                band /= (long double)hands;
        }
        d.bonusSquare = (long double)bb / n - 2 * r * meanB + r * r;
        return d;
    }();
    return deals;
}
} // namespace

class tst_HistoryStats : public QObject {
    Q_OBJECT
private slots:
    void theFiguresOfAFixedHistory_data() {
        QTest::addColumn<int>("first"); // fixture entries: 0-2 hands, 3 the reset, 4-5 hands
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("hands");
        QTest::addColumn<qint64>("resets");
        QTest::addColumn<qint64>("net");
        QTest::addColumn<qint64>("biggestWin");
        QTest::addColumn<QList<qint64>>("wonPushedLost");
        QTest::addColumn<qint64>("matched");
        QTest::addColumn<cFraction>("mistakeCost");
        QTest::addColumn<cFraction>("luck");
        QTest::newRow("all time") << 0 << 6 << qint64(5) << qint64(1) << qint64(34993)
                                  << qint64(34999) << QList<qint64>{2, 0, 3} << qint64(8)
                                  << cFraction(10 * 563 * 3 + 5 * 71, 1176)
                                  << cFraction(45493789633, 1299480);
        QTest::newRow("before the reset")
            << 0 << 3 << qint64(3) << qint64(0) << qint64(4) << qint64(19) << QList<qint64>{1, 0, 2}
            << qint64(4) << cFraction(17245, 1176) << cFraction(25496557, 1299480);
        // No mistakes: luck is the net less what perfect play expects.
        QTest::newRow("a session after the reset")
            << 3 << 3 << qint64(2) << qint64(1) << qint64(34989) << qint64(34999)
            << QList<qint64>{1, 0, 1} << qint64(4) << cFraction(0, 1)
            << cFraction(3789024423, 108290);
        QTest::newRow("only losses") << 1 << 2 << qint64(2) << qint64(0) << qint64(-15) << qint64(0)
                                     << QList<qint64>{0, 0, 2} << qint64(3)
                                     << cFraction(5 * 71, 1176) << cFraction(-18644369, 1299480);
        QTest::newRow("nothing played")
            << 0 << 0 << qint64(0) << qint64(0) << qint64(0) << qint64(0) << QList<qint64>{0, 0, 0}
            << qint64(0) << cFraction(0, 1) << cFraction(0, 1);
    }
    void theFiguresOfAFixedHistory() {
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(qint64, hands);
        QFETCH(qint64, resets);
        QFETCH(qint64, net);
        QFETCH(qint64, biggestWin);
        QFETCH(QList<qint64>, wonPushedLost);
        QFETCH(qint64, matched);
        QFETCH(cFraction, mistakeCost);
        QFETCH(cFraction, luck);
        cHistoryFixture f;
        f.playStandard();
        const cStatsSummary s = cHistoryStats::summarize(slice(f, first, count), game());
        QCOMPARE(s.hands, hands);
        QCOMPARE(s.resets, resets);
        QCOMPARE(s.net, net);
        QCOMPARE(s.biggestWin, biggestWin);
        QCOMPARE((QList<qint64>{s.won, s.pushed, s.lost}), wonPushedLost);
        QCOMPARE(s.decisions, 2 * hands);
        QCOMPARE(s.matched, matched);
        QVERIFY(s.mistakeCost.fraction());
        QCOMPARE(*s.mistakeCost.fraction(), mistakeCost);
        QVERIFY(s.luck.fraction());
        QCOMPARE(*s.luck.fraction(), luck);
        // Net, expectation and luck are one sum.
        cExactSum check = s.expected;
        QVERIFY(check.add(s.luck));
        QCOMPARE(check, cExactSum(net));
    }

    // Hands under two tables' rules: each is kept with its own rules (the
    // standard hand as format 1, byte for byte as before), reads back whole,
    // and its net and expectation are those of its own rules, as counted
    // here by hand.
    void aHistoryUnderTwoRuleSets() {
        cRules other = cRules::standard();
        other.main[std::size_t(HandRank::TwoPair)] = 1;
        other.threeCard = std::array<qint32, cRules::kThreeCardLines>{50, 40, 30, 6, 3, 1};
        cHistoryFixture f;
        f.play({"Ac", "Ad", "7s", "2h", "Kh"}, QStringLiteral("TR"), 10, true)
            .rules(other)
            // two pair even money on one spot +10, the pair's 3 Card Bonus +5
            .play({"Ah", "Ad", "7s", "7h", "Kc"}, QStringLiteral("TT"), 10, false, -1, true)
            // a flush on three spots +120, the bonus +49, a mini royal 50 x 5
            .play({"Qh", "Kh", "Ah", "7h", "2h"}, QStringLiteral("RR"), 5, true, -1, true);
        QCOMPARE(f.entries().size(), std::size_t(3));
        const QList<qint64> nets{19, 15, 419};
        QByteArray file;
        for (std::size_t i = 0; i < 3; ++i) {
            QCOMPARE(f.hand(i).net, nets[qsizetype(i)]);
            file += cHistoryFormat::handLine(f.hand(i));
        }
        const QList<QByteArray> lines = file.split('\n');
        QVERIFY(lines[0].startsWith("1,H,") && lines[0].count(',') == 18);
        QVERIFY(lines[1].startsWith("2,H,") &&
                lines[1].endsWith(",1," + RulesFile::compact(other)));

        cHistoryLog log;
        cHistoryReader::parse(file, log);
        QCOMPARE(log.corruptLines, 0);
        QCOMPARE(log.entries.size(), std::size_t(3));
        for (std::size_t i = 0; i < 3; ++i)
            QCOMPARE(cHistoryFormat::entryLine(log.entries[i]),
                     cHistoryFormat::entryLine(f.entries()[i]));
        QCOMPARE(std::get<cHandRecord>(log.entries[2]).dealtBy() == other, true);

        // A payment the hand's own rules do not make is a damaged line, and
        // so is a 3 Card Bonus on a table without one.
        QByteArray paidWrong = lines[1];
        paidWrong.replace(",Two Pair,30,", ",Two Pair,40,");
        QVERIFY(paidWrong != lines[1]);
        QByteArray noSuchBet = lines[1];
        noSuchBet.replace(RulesFile::compact(other), RulesFile::compact(cRules::standard()));
        for (const QByteArray& damaged : {paidWrong, noSuchBet}) {
            cHistoryEntry entry;
            QCOMPARE(cHistoryFormat::parseLine(damaged, entry), cHistoryFormat::Line::Corrupt);
        }

        // The expectation of each hand under its own rules, less its mistakes.
        const cGameAnalysis mine = cGameAnalysis::compute(other);
        cExactSum expected;
        // A side bet placed `times` credits returns that much times its return.
        const auto sideBet = [&expected](const cFraction& returned, qint64 times) {
            return expected.add(returned, times) && expected.add(cFraction(-1, 1), times);
        };
        QVERIFY(expected.add(game().expectedNet, 10));
        QVERIFY(sideBet(game().bonusReturn, 1));
        QVERIFY(expected.add(mine.expectedNet, 10));
        QVERIFY(sideBet(mine.threeCardReturn, 5));
        QVERIFY(expected.add(mine.expectedNet, 5));
        QVERIFY(sideBet(mine.bonusReturn, 1));
        QVERIFY(sideBet(mine.threeCardReturn, 5));
        const cStatsSummary s = cHistoryStats::summarize(log.entries, game());
        QCOMPARE(s.hands, qint64(3));
        QCOMPARE(s.net, qint64(19 + 15 + 419));
        cExactSum played = s.expected;
        QVERIFY(played.add(s.mistakeCost));
        QCOMPARE(played, expected);
        cExactSum all = s.expected;
        QVERIFY(all.add(s.luck));
        QCOMPARE(all, cExactSum(s.net));
    }

    // z = (observed - n p) / sqrt(n p (1 - p)) with p from the 2,598,960 hands.
    void handNamesAgainstFairCards_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<qint64>>("observed"); // best to worst
        QTest::addColumn<QList<double>>("z");
        QTest::newRow("all time") << 0 << 6 << QList<qint64>{1, 0, 0, 0, 0, 0, 0, 0, 1, 3}
                                  << QList<double>{360.4805, -0.0083, -0.0347, -0.0849, -0.0992,
                                                   -0.1404,  -0.3285, -0.4996, 0.2271,  -0.8456};
        QTest::newRow("before the reset")
            << 0 << 3 << QList<qint64>{0, 0, 0, 0, 0, 0, 0, 0, 1, 2}
            << QList<double>{-0.0021, -0.0064, -0.0268, -0.0658, -0.0769,
                             -0.1087, -0.2545, -0.3870, 0.8019,  -0.3841};
        QTest::newRow("nothing played") << 0 << 0 << QList<qint64>(10, 0) << QList<double>(10, 0.0);
    }
    void handNamesAgainstFairCards() {
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(QList<qint64>, observed);
        QFETCH(QList<double>, z);
        cHistoryFixture f;
        f.playStandard();
        const auto names = cHistoryStats::handNames(slice(f, first, count), game());
        qint64 hands = 0;
        for (const qint64 o : observed)
            hands += o;
        double expectedTotal = 0;
        for (int r = 0; r < kHandRankCount; ++r) {
            const cHandNameCount& c = names[std::size_t(r)];
            QCOMPARE(c.rank, HandRank(r));
            QCOMPARE(c.observed, observed[r]);
            QVERIFY2(std::abs(c.z - z[r]) < 5e-5, qPrintable(QString::number(c.z)));
            expectedTotal += c.expected;
        }
        QVERIFY(std::abs(expectedTotal - double(hands)) < 1e-9);
        QVERIFY(std::abs(names[0].expected - double(hands) * 4 / 2598960) < 1e-12);
        // A royal flush in the first five hands is a 1 in 129,948 chance,
        // however large its z; with so few hands no z holds.
        for (int r = 0; r < kHandRankCount; ++r) {
            const cHandNameCount& c = names[std::size_t(r)];
            QCOMPARE(c.chance, cHistoryStats::twoSidedTail(hands, c.observed,
                                                           game().handCounts[std::size_t(r)],
                                                           cGameAnalysis::kHands));
            QVERIFY(!c.zApplies);
        }
        if (observed[0] == 1)
            QVERIFY(std::abs(names[0].chance - 7.695362159097477e-6) < 1e-15);
    }

    // Against the binomial distribution summed apart: exact fractions for
    // small n (8 heads of 10: 2 x (1 + 10 + 45) / 1024 = 7/64), 40 digits
    // for millions of hands.
    void chanceOfACountAtLeastAsFar_data() {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("observed");
        QTest::addColumn<qint64>("favourable");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("chance");
        const qint64 all = cGameAnalysis::kHands, noPair = 1302540;
        QTest::newRow("8 heads of 10") << 10ll << 8ll << 1ll << 2ll << 7.0 / 64;
        QTest::newRow("the mean itself") << 10ll << 5ll << 1ll << 2ll << 1.0;
        QTest::newRow("three sixes in six throws") << 6ll << 3ll << 1ll << 6ll << 1453.0 / 23328;
        QTest::newRow("four of a kind once in 100 hands")
            << 100ll << 1ll << 624ll << all << 0.023726480663283568;
        QTest::newRow("a royal flush in 5 hands")
            << 5ll << 1ll << 4ll << all << 7.695362159097477e-6;
        QTest::newRow("3 of 20 without a pair, both tails")
            << 20ll << 3ll << noPair << all << 0.0014545951597044545;
        QTest::newRow("16 of 20 without a pair, both tails")
            << 20ll << 16ll << noPair << all << 0.01182244157743347;
        QTest::newRow("every one of 40 with a pair")
            << 40ll << 0ll << noPair << all << 8.276468674338687e-13;
        QTest::newRow("no royal flush in a million hands")
            << 1000000ll << 0ll << 4ll << all << 0.28522108552214255;
        QTest::newRow("six royal flushes in a million hands")
            << 1000000ll << 6ll << 4ll << all << 0.0050333152246992435;
        QTest::newRow("three million hands without a pair")
            << 3000000ll << 1506000ll << noPair << all << 0.0043824913188406127;
        QTest::newRow("two million tosses")
            << 2000000ll << 1002000ll << 1ll << 2ll << 0.0046880667432902731;
        QTest::newRow("ten deviations out")
            << 1000000ll << 505000ll << 1ll << 2ll << 1.5381555043907352e-23;
        QTest::newRow("no hands") << 0ll << 0ll << 4ll << all << 1.0;
    }
    void chanceOfACountAtLeastAsFar() {
        QFETCH(qint64, n);
        QFETCH(qint64, observed);
        QFETCH(qint64, favourable);
        QFETCH(qint64, total);
        QFETCH(double, chance);
        const double got = cHistoryStats::twoSidedTail(n, observed, favourable, total);
        QVERIFY2(std::abs(got - chance) <= 1e-7 * chance,
                 qPrintable(QString::number(got, 'g', 17)));
    }

    // The three lines step alike at a reset; the perfect line replays the
    // same cards with the coach's choices (a tie taken down).
    void theBalanceLinesOfAFixedHistory() {
        cHistoryFixture f;
        f.playStandard();
        const auto points = cHistoryStats::balanceSeries(f.entries(), game());
        struct Want {
            qint64 hand, balance, perfect;
            bool step;
        };
        const std::vector<Want> want{{0, 1000, 1000, false},  {1, 1019, 1029, false},
                                     {2, 1009, 1024, false},  {3, 1004, 1019, false},
                                     {3, 500, 515, true},     {4, 35499, 35514, false},
                                     {5, 35489, 35509, false}};
        QCOMPARE(points.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            QCOMPARE(points[i].hand, want[i].hand);
            QCOMPARE(points[i].balance, want[i].balance);
            QCOMPARE(points[i].perfect, want[i].perfect);
            QCOMPARE(points[i].step, want[i].step);
        }
        // The expectation: the start, the reset's step of -504 and every
        // hand's expected value as played (-16.2265 credits in all).
        QVERIFY(std::abs(points.back().expected - (1000 - 504 - 16.226485209468)) < 1e-6);
        // The band ignores the reset (see theBandOfAFixedHistory).
        QCOMPARE(points[0].sigma, 0.0);
        QCOMPARE(points[4].sigma, points[3].sigma);
        QVERIFY(std::abs(points.back().sigma - 5032.187546) < 1e-5);
    }

    // The band's standard deviation after each hand, worked out apart from
    // the game's code from its definition: for each hand, the spread of what
    // the first three cards of any deal are worth, of what its fourth card
    // could make of its first choice, and of what its last card could make of
    // its second, each with its stake and bonus bet paid from the same cards.
    void theBandOfAFixedHistory_data() {
        QTest::addColumn<QStringList>("decisions");
        QTest::addColumn<QList<double>>("sigma"); // in credits, after each hand
        QTest::newRow("as played")
            << QStringList{"TR", "RT", "TT", "RR", "TR"}
            << QList<double>{28.292197, 36.178099, 37.180929, 5032.132369, 5032.187546};
        QTest::newRow("taken down every time")
            << QStringList(5, QStringLiteral("TT"))
            << QList<double>{26.804924, 30.649113, 31.826636, 3587.193330, 3587.218464};
        QTest::newRow("ridden every time")
            << QStringList(5, QStringLiteral("RR"))
            << QList<double>{35.864527, 44.519139, 46.125775, 5032.206409, 5032.324489};
    }
    void theBandOfAFixedHistory() {
        QFETCH(QStringList, decisions);
        QFETCH(QList<double>, sigma);
        // The standard fixture's hands, without its reset.
        const QList<QStringList> cards{{"Ac", "Ad", "7s", "2h", "Kh"},
                                       {"5c", "5d", "9s", "2h", "Kh"},
                                       {"2c", "7d", "Js", "4h", "9h"},
                                       {"Th", "Jh", "Qh", "Kh", "Ah"},
                                       {"5c", "6d", "7s", "8h", "2c"}};
        const QList<qint16> stakes{10, 5, 5, 5, 5};
        const QList<bool> bonus{true, false, false, true, false};
        cHistoryFixture f;
        for (qsizetype i = 0; i < cards.size(); ++i)
            f.play(cards[i], decisions[i], stakes[i], bonus[i]);
        const auto points = cHistoryStats::balanceSeries(f.entries(), game());
        QCOMPARE(points.size(), std::size_t(6));
        QCOMPARE(points[0].sigma, 0.0);
        for (qsizetype i = 0; i < sigma.size(); ++i)
            QVERIFY2(std::abs(points[std::size_t(i + 1)].sigma - sigma[i]) < 1e-5,
                     qPrintable(QStringLiteral("hand %1: %2")
                                    .arg(i + 1)
                                    .arg(points[std::size_t(i + 1)].sigma, 0, 'f', 6)));
    }

    // Averaged over every deal, a hand's variance is the variance of its luck
    // for that way of playing, here counted straight from luck's definition:
    // the net less the expected value as played, with the coach's costs.
    void theBandAveragesToTheSpreadOfLuck_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("setting");   // an index into kSettings
        QTest::addColumn<QString>("sigma"); // in credits
        QTest::newRow("the coach's way") << int(Coach) << 0 << "5.1581";
        QTest::newRow("taking both down") << int(BothDown) << 0 << "2.7014";
        QTest::newRow("riding both") << int(BothRide) << 0 << "6.0376";
        // Both bets paid from the same cards: without the covariance the
        // coach's way would show 37.94 credits here.
        QTest::newRow("the coach's way at 5 with the bonus bet") << int(Coach) << 1 << "52.2841";
        QTest::newRow("taking both down at 5 with the bonus bet")
            << int(BothDown) << 1 << "38.1888";
        QTest::newRow("riding both at 5 with the bonus bet") << int(BothRide) << 1 << "55.3536";
    }
    void theBandAveragesToTheSpreadOfLuck() {
        QFETCH(int, way);
        QFETCH(int, setting);
        QFETCH(QString, sigma);
        const LuckOverEveryDeal& deals = luckOverEveryDeal();
        const long double truth = deals.variance(way, kSettings[std::size_t(setting)]);
        const long double band = deals.band[std::size_t(way)][std::size_t(setting)];
        QVERIFY2(std::abs(band - truth) <= 1e-9L * truth,
                 qPrintable(QStringLiteral("%1 against %2")
                                .arg(double(band), 0, 'g', 15)
                                .arg(double(truth), 0, 'g', 15)));
        QCOMPARE(QString::number(double(std::sqrt(band)), 'f', 4), sigma);
    }

    // A reset in the middle of a hand: the stakes already on the table come
    // back into the new balance, a second step the lines follow.
    void aResetDuringAHandStepsAllLines() {
        cHistoryFixture f;
        f.play({"2c", "7d", "Js", "4h", "9h"}, QStringLiteral("TT"), 5, false)
            .play({"2c", "7d", "Js", "4h", "9h"}, QStringLiteral("TT"), 5, false, 500);
        QCOMPARE(f.entries().size(), std::size_t(3));
        const auto points = cHistoryStats::balanceSeries(f.entries(), game());
        QList<qint64> balances, perfect, hands;
        QList<bool> steps;
        for (const cBalancePoint& p : points) {
            balances << p.balance;
            perfect << p.perfect;
            hands << p.hand;
            steps << p.step;
        }
        QCOMPARE(balances, (QList<qint64>{1000, 995, 500, 510, 505}));
        QCOMPARE(perfect, balances);
        QCOMPARE(hands, (QList<qint64>{0, 1, 1, 1, 2}));
        QCOMPARE(steps, (QList<bool>{false, false, true, true, false}));
    }

    // Whoever follows the coach gives nothing away: the replay is the hand
    // itself, no decision is a mistake, and the expectation is perfect play's.
    void playingTheCoachsWayIsPerfectPlay() {
        cScriptedRandom random;
        cNoPause pause;
        cTable table(random, pause);
        table.buildDeck();
        table.setCredits(1000000);
        cCoachTracker tracker(table);
        std::vector<cHistoryEntry> entries;
        connect(&tracker, &cCoachTracker::handJudged, this,
                [&entries](const cHandRecord& h) { entries.push_back(h); });
        QRandomGenerator rng(20261213);
        for (int hand = 0; hand < 400; ++hand) {
            QVERIFY(table.setBetUnit(qint16(5 * rng.bounded(1, 21))));
            QList<qint16> cards;
            while (cards.size() < 5) {
                const auto c = qint16(rng.bounded(52));
                if (!cards.contains(c))
                    cards << c;
            }
            for (const qint16 c : cards)
                random.push({c});
            QVERIFY(table.startHand(rng.bounded(2) == 1));
            for (int d = 0; d < 2; ++d)
                table.decide(tracker.currentAdvice()->best == CoachAction::Ride
                                 ? Decision::Ride
                                 : Decision::TakeDown);
        }
        QCOMPARE(entries.size(), std::size_t(400));
        cExactSum perfect;
        for (const cHistoryEntry& e : entries) {
            const cHandRecord& h = std::get<cHandRecord>(e);
            QCOMPARE(cHistoryStats::perfectNet(h), h.net);
            cExactSum expected;
            expected.add(game().expectedNet, h.stake);
            if (h.bonusPlaced)
                expected.add(cFraction(1152 - 1547, 1547));
            QCOMPARE(cHistoryStats::expectedValue(h, game()), expected);
            perfect.add(expected);
        }
        QVERIFY(cHistoryStats::mistakes(entries).empty());
        const cStatsSummary s = cHistoryStats::summarize(entries, game());
        QCOMPARE(s.matched, 800);
        QCOMPARE(s.mistakeCost.sign(), 0);
        QCOMPARE(s.expected, perfect);
        const auto points = cHistoryStats::balanceSeries(entries, game());
        QCOMPARE(points.back().perfect, points.back().balance);
    }

    void mistakesCarryWhatTheCoachNeeds() {
        cHistoryFixture f;
        f.play({"Ac", "Ad", "7s", "2h", "Kh"}, QStringLiteral("TR"), 10, true)
            .play({"2c", "7d", "Js", "4h", "9h"}, QStringLiteral("TT"), 5, false)
            .reset(800)
            .play({"2c", "7d", "Js", "4h", "9h"}, QStringLiteral("TR"), 20, false)
            .play({"5c", "5d", "9s", "2h", "Kh"}, QStringLiteral("RR"), 5, false);
        const auto list = cHistoryStats::mistakes(f.entries());
        QCOMPARE(list.size(), std::size_t(4));
        struct Want {
            qint64 hand;
            int decision;
            QStringList cards;
            bool bet1Standing;
            Decision choice;
            cFraction cost;
            QString reason;
        };
        const std::vector<Want> want{
            {1,
             1,
             {"Ac", "Ad", "7s"},
             true,
             Decision::TakeDown,
             {563, 392},
             "pair of tens or better"},
            {3, 2, {"2c", "7d", "Js", "4h"}, false, Decision::Ride, {7, 8}, "nothing to build on"},
            {4, 1, {"5c", "5d", "9s"}, true, Decision::Ride, {71, 1176}, "low pair"},
            {4, 2, {"5c", "5d", "9s", "2h"}, true, Decision::Ride, {11, 24}, "low pair"}};
        for (std::size_t i = 0; i < want.size(); ++i) {
            const cMistake& m = list[i];
            QCOMPARE(m.hand, want[i].hand);
            QCOMPARE(m.decision, want[i].decision);
            QCOMPARE(m.visibleCards, int(want[i].cards.size()));
            for (int c = 0; c < m.visibleCards; ++c)
                QCOMPARE(m.cards[std::size_t(c)], card(want[i].cards[c]));
            QCOMPARE(m.bet1Standing, want[i].bet1Standing);
            QCOMPARE(m.choice, want[i].choice);
            QVERIFY(m.better() != m.choice);
            QCOMPARE(m.cost, want[i].cost);
            QCOMPARE(m.reason.text(), want[i].reason);
        }
        QCOMPARE(list[1].costCredits(), cFraction(20 * 7, 8));
        QCOMPARE(list[1].time, f.hand(3).time);
    }

    void theExportReadsInASpreadsheet() {
        cHistoryFixture f;
        f.playStandard();
        const QByteArray csv = cHistoryExport::csv(f.entries());
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QStringList rows = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(rows.size(), 1 + 6 + 1); // header, events, the empty rest after the last break
        QCOMPARE(rows[0],
                 QStringLiteral("Time (UTC),Event,Stake,Bonus bet,Card 1,Card 2,Card 3,Card 4,"
                                "Card 5,Bet 1,Coach on bet 1,Cost of bet 1 (credits),Reason on bet "
                                "1,Bet 2,Coach on bet 2,Cost of bet 2 (credits),Reason on bet 2,"
                                "Hand,Paid,Net,Balance"));
        QCOMPARE(rows[1], QStringLiteral("2026-12-13 09:30:00,Hand,10,yes,A♣,A♦,7♠,2♥,K♥,"
                                         "Take down,Ride,14.36,pair of tens or better,Ride,Ride,"
                                         "0.00,pair of tens or better,Tens or Better,40,19,1019"));
        QCOMPARE(rows[2].section(QLatin1Char(','), 9, 12),
                 QStringLiteral("Ride,Take down,0.30,low pair"));
        QCOMPARE(rows[4],
                 QStringLiteral("2026-12-13 09:33:00,Balance reset,,,,,,,,,,,,,,,,,,,500"));
        // A reason with a comma is quoted, so the row keeps its 21 columns.
        QVERIFY(rows[6].contains(QStringLiteral(",Either,0.00,\"four to an outside straight, no "
                                                "high card\",Nothing,0,-10,35489")));
        QCOMPARE(cHistoryExport::csvField(QStringLiteral("say \"hi\"")),
                 QStringLiteral("\"say \"\"hi\"\"\""));
    }

    void exactSumsRoundOnlyWhenShown_data() {
        QTest::addColumn<QList<qint64>>("parts"); // numerator, denominator pairs
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<cFraction>("sum");
        QTest::newRow("thirds make one")
            << QList<qint64>{1, 3, 1, 3, 1, 3} << qint64(100) << cFraction(1, 1);
        QTest::newRow("half a cent up") << QList<qint64>{1, 200} << qint64(1) << cFraction(1, 200);
        QTest::newRow("half a cent down, away from zero")
            << QList<qint64>{-1, 200} << qint64(-1) << cFraction(-1, 200);
        QTest::newRow("under half a cent")
            << QList<qint64>{1, 201} << qint64(0) << cFraction(1, 201);
        QTest::newRow("costs over both completion counts")
            << QList<qint64>{563, 392, 11, 24, -7, 8} << qint64(102) << cFraction(1199, 1176);
    }
    void exactSumsRoundOnlyWhenShown() {
        QFETCH(QList<qint64>, parts);
        QFETCH(qint64, cents);
        QFETCH(cFraction, sum);
        cExactSum s;
        for (qsizetype i = 0; i < parts.size(); i += 2)
            QVERIFY(s.add(cFraction(parts[i], parts[i + 1])));
        QCOMPARE(s.cents(), cents);
        QCOMPARE(*s.fraction(), sum);
        QCOMPARE(s.fraction()->denominator(), sum.reduced().denominator());
    }

    void anExactSumRefusesWhatWouldNotFit() {
        cExactSum s(5);
        constexpr qint64 big = std::numeric_limits<qint64>::max();
        QVERIFY(!s.add(cFraction(big, 1), big));
        QCOMPARE(s, cExactSum(5));
        // Denominators of ever more primes outgrow the room for them.
        int refused = 0;
        for (const qint64 prime : {1000003ll, 1000033ll, 1000037ll, 1000039ll, 1000081ll})
            refused += !s.add(cFraction(1, prime));
        QVERIFY(refused > 0);
        QVERIFY(s.fraction());
        QVERIFY(s.toDouble() > 5.0 && s.toDouble() < 5.00001);
    }
};

QTEST_GUILESS_MAIN(tst_HistoryStats)
#include "tst_history_stats.moc"
