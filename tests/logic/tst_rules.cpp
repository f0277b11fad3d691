#include "cards/cFastEvaluator.h"
#include "coach/cCoach.h"
#include "coach/cGameAnalysis.h"
#include "rules/RulesFile.h"
#include "rules/cHandResult.h"
#include "rules/cRulesBook.h"

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <limits>
#include <vector>

Q_DECLARE_METATYPE(cRules)

namespace {
using Ranks = std::array<qint32, kHandRankCount>; // final hands by rank

// Rule sets a player may meet besides the standard one: another main pay
// table, one where two pair only doubles, one where tens or better only
// pushes, each with or without side bets.
cRules lowerMain() {
    cRules r = cRules::standard();
    r.main = {500, 100, 25, 10, 7, 5, 3, 2, 1};
    r.bonus.reset();
    return r;
}
cRules twoPairEven() {
    cRules r = cRules::standard();
    r.main = {1000, 200, 50, 11, 8, 5, 3, 1, 1};
    r.threeCard = std::array<qint32, cRules::kThreeCardLines>{50, 40, 30, 6, 3, 1};
    return r;
}
cRules tensPush() {
    cRules r = cRules::standard();
    r.main = {1000, 200, 50, 11, 8, 5, 3, 2, 0};
    r.bonus = std::array<qint32, cRules::kBonusLines>{25000, 2500, 400, 100, 50, 25, 5};
    r.threeCard = std::array<qint32, cRules::kThreeCardLines>{100, 40, 30, 5, 4, 1};
    r.threeCardStake = 10;
    return r;
}

// The three-card hand counted plainly, for checking the table's own.
ThreeCardRank plainThreeCardRank(int a, int b, int c) {
    std::array<int, 3> v{a % 13, b % 13, c % 13}; // 0 is the ace
    std::sort(v.begin(), v.end());
    const bool flush = a / 13 == b / 13 && b / 13 == c / 13;
    const bool trips = v[0] == v[2];
    const bool pair = v[0] == v[1] || v[1] == v[2];
    const bool queenKingAce = v == std::array<int, 3>{0, 11, 12};
    const bool run = !pair && (v[2] - v[0] == 2 || queenKingAce);
    if (flush && queenKingAce)
        return ThreeCardRank::MiniRoyal;
    if (flush && run)
        return ThreeCardRank::StraightFlush;
    if (trips)
        return ThreeCardRank::ThreeOfAKind;
    if (run)
        return ThreeCardRank::Straight;
    if (flush)
        return ThreeCardRank::Flush;
    return pair ? ThreeCardRank::Pair : ThreeCardRank::Nothing;
}

// What one standing bet nets in stakes over the given final hands.
qint64 netOver(const cRules& rules, const Ranks& ranks) {
    qint64 sum = 0;
    for (int r = 0; r < kHandRankCount; ++r)
        sum += qint64(ranks[std::size_t(r)]) * rules.mainNet(HandRank(r));
    return sum;
}

CoachAction bestFor(qint64 sum) {
    return sum > 0 ? CoachAction::Ride : sum < 0 ? CoachAction::TakeDown : CoachAction::Either;
}
} // namespace

class tst_Rules : public QObject {
    Q_OBJECT

    // Every set of three and of four cards with the final hands it can end
    // as, counted once by dealing out every completion.
    std::vector<std::array<qint16, 3>> m_threes;
    std::vector<Ranks> m_threeRanks;
    std::vector<std::array<qint16, 4>> m_fours;
    std::vector<Ranks> m_fourRanks;

private slots:
    void initTestCase() {
        for (qint16 a = 0; a < 52; ++a)
            for (qint16 b = qint16(a + 1); b < 52; ++b)
                for (qint16 c = qint16(b + 1); c < 52; ++c) {
                    Ranks three{};
                    for (qint16 d = 0; d < 52; ++d) {
                        if (d == a || d == b || d == c)
                            continue;
                        Ranks four{};
                        for (qint16 e = 0; e < 52; ++e) {
                            if (e == a || e == b || e == c || e == d)
                                continue;
                            const HandRank rank = cFastEvaluator::rank(a, b, c, d, e);
                            ++four[std::size_t(rank)];
                            if (e > d)
                                ++three[std::size_t(rank)];
                        }
                        if (d > c) {
                            m_fours.push_back({a, b, c, d});
                            m_fourRanks.push_back(four);
                        }
                    }
                    m_threes.push_back({a, b, c});
                    m_threeRanks.push_back(three);
                }
        QCOMPARE(qint64(m_threes.size()), cGameAnalysis::kThreeCardSets);
        QCOMPARE(qint64(m_fours.size()), cGameAnalysis::kFourCardSets);
    }

    void coachAgreesWithAnExhaustiveCount_data() {
        QTest::addColumn<cRules>("rules");
        QTest::newRow("standard") << cRules::standard();
        QTest::newRow("a lower main table, no bonus bet") << lowerMain();
        QTest::newRow("two pair pays even money, 3 Card Bonus") << twoPairEven();
        QTest::newRow("tens or better push, every side bet") << tensPush();
    }
    // Each bet is paid by the same final hand and decided alone, so riding
    // is right exactly when the bet's expected net over every way the hand
    // can end is positive, and the other choice costs that net's size.
    void coachAgreesWithAnExhaustiveCount() {
        QFETCH(cRules, rules);
        int wrong = 0;
        qint64 firstRides = 0, secondRides = 0, changedFirst = 0, changedSecond = 0;
        qint64 expectedSum = 0;
        for (std::size_t i = 0; i < m_threes.size(); ++i) {
            const qint64 sum = netOver(rules, m_threeRanks[i]); // over 1176 endings
            const cAdvice advice = cCoach::advise(m_threes[i], true, rules);
            if (advice.best != bestFor(sum) || advice.cost() != cFraction(std::abs(sum), 1176))
                ++wrong;
            firstRides += sum > 0;
            changedFirst += bestFor(sum) != bestFor(netOver(cRules::standard(), m_threeRanks[i]));
            expectedSum += 2 * std::max<qint64>(sum, 0) + 2 * sum; // bet 1, bet 3
        }
        for (std::size_t i = 0; i < m_fours.size(); ++i) {
            const qint64 sum = netOver(rules, m_fourRanks[i]); // over 48 endings
            const cAdvice advice = cCoach::advise(m_fours[i], i % 2 == 0, rules);
            if (advice.best != bestFor(sum) || advice.cost() != cFraction(std::abs(sum), 48))
                ++wrong;
            secondRides += sum > 0;
            changedSecond += bestFor(sum) != bestFor(netOver(cRules::standard(), m_fourRanks[i]));
            expectedSum += 4 * std::max<qint64>(sum, 0); // bet 2
        }
        QCOMPARE(wrong, 0);
        // Over all 22,100 x 49 x 48 deals: bets 1 and 3 see each unordered
        // ending twice, bet 2 each set of four from four sets of three.
        const cFraction expected(expectedSum, cGameAnalysis::kThreeCardSets * 2352);
        const cGameAnalysis game = cGameAnalysis::compute(rules);
        QCOMPARE(game.expectedNet.reduced().toString(), expected.reduced().toString());
        QCOMPARE(game.firstRides, firstRides);
        QCOMPARE(game.secondRides, secondRides);
        const cGameAnalysis::cChanges changes =
            game.changesFrom(cGameAnalysis::compute(cRules::standard()));
        QCOMPARE(changes.first, changedFirst);
        QCOMPARE(changes.second, changedSecond);
    }

    // The 3 Card Bonus over all 22,100 sets of three cards, counted plainly:
    // the published 50-40-30-6-3-1 table returns 20,532 of 22,100 (an edge
    // of 7.10 %).
    void threeCardBonusReturn_data() {
        QTest::addColumn<cRules>("rules");
        QTest::addColumn<QString>("published");
        QTest::newRow("50-40-30-6-3-1") << twoPairEven() << QStringLiteral("5133/5525");
        QTest::newRow("100-40-30-5-4-1") << tensPush() << QString();
    }
    void threeCardBonusReturn() {
        QFETCH(cRules, rules);
        QFETCH(QString, published);
        qint64 returned = 0;
        std::array<qint64, kThreeCardRankCount> counts{};
        for (const auto& t : m_threes) {
            const ThreeCardRank rank = plainThreeCardRank(t[0], t[1], t[2]);
            QCOMPARE(threeCardRank(t[0], t[1], t[2]), rank);
            ++counts[std::size_t(rank)];
            if (rules.threeCardNet(rank) >= 0)
                returned += rules.threeCardNet(rank) + 1;
        }
        const cGameAnalysis game = cGameAnalysis::compute(rules);
        const cFraction expected(returned, cGameAnalysis::kThreeCardSets);
        QCOMPARE(game.threeCardReturn.reduced().toString(), expected.reduced().toString());
        QCOMPARE(game.threeCardCounts, counts);
        if (!published.isEmpty())
            QCOMPARE(expected.reduced().toString(), published);
        QVERIFY(game.report().join('\n').contains(expected.reduced().toString()));
    }

    // A hand's payment: every standing spot at the main table's pay, the
    // bonus in credits, the 3 Card Bonus at its own stake, each only when
    // offered and placed.
    void handResults_data() {
        QTest::addColumn<cRules>("rules");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<bool>("bonus");
        QTest::addColumn<bool>("threeCard");
        QTest::addColumn<QString>("choices");
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("net");
        // Standard, stake 10: two pair pays 2 to 1 on all three spots.
        QTest::newRow("standard two pair")
            << cRules::standard() << "Ah Ad 7s 7h Kc" << false << false << "RR" << 90LL << 60LL;
        QTest::newRow("even two pair, one spot")
            << twoPairEven() << "Ah Ad 7s 7h Kc" << false << false << "TT" << 20LL << 10LL;
        // A pair in the first three: 3 Card Bonus 1 to 1 on its 5 credits.
        QTest::newRow("3 Card Bonus pair placed")
            << twoPairEven() << "Ah Ad 7s 7h Kc" << false << true << "TT" << 30LL << 15LL;
        QTest::newRow("3 Card Bonus not offered, asked for")
            << cRules::standard() << "Ah Ad 7s 7h Kc" << false << true << "TT" << 30LL << 20LL;
        // Tens push: the stakes come back, the bonus and side bets lose.
        QTest::newRow("tens push with side bets")
            << tensPush() << "Th 2s 7h Td Kc" << true << true << "RR" << 30LL << -11LL;
        // A mini royal: 100 to 1 on 10 credits; a flush: 50 bonus credits.
        QTest::newRow("mini royal and a flush")
            << tensPush() << "Qh Kh Ah 7h 2h" << true << true << "RT" << 2 * 10 * 9LL + 1010 + 50
            << 2 * 10 * 8LL + 1000 + 49;
    }
    void handResults() {
        QFETCH(cRules, rules);
        QFETCH(QString, cards);
        QFETCH(bool, bonus);
        QFETCH(bool, threeCard);
        QFETCH(QString, choices);
        QFETCH(qint64, paid);
        QFETCH(qint64, net);
        std::array<qint16, 5> dealt{};
        const QStringList names = cards.split(' ');
        for (int i = 0; i < 5; ++i) {
            const QString& n = names[i];
            const int value = QStringLiteral("A23456789TJQK").indexOf(n[0]);
            const int suit = QStringLiteral("shdc").indexOf(n[1]);
            dealt[std::size_t(i)] = qint16(suit * 13 + value);
        }
        const auto decision = [&](int i) {
            return choices[i] == QLatin1Char('R') ? Decision::Ride : Decision::TakeDown;
        };
        const cHandPlay play{10, bonus, threeCard, decision(0), decision(1)};
        const cHandResult result = handResult(rules, dealt, play);
        QCOMPARE(result.paid, paid);
        QCOMPARE(result.net, net);
    }

    // Rules read from a file are numbered only while the book keeps room for
    // the table's own; rules it already knows keep their number.
    void theBookKeepsRoomForTheTable() {
        const cRulesBook::Id known = cRulesBook::idOf(lowerMain());
        const std::size_t all = std::numeric_limits<cRulesBook::Id>::max();
        QCOMPARE(cRulesBook::tryIdOf(lowerMain(), all), std::optional(known));
        QCOMPARE(cRulesBook::tryIdOf(cRules::standard(), all),
                 std::optional(cRulesBook::kStandard));
        cRules unseen = lowerMain();
        unseen.main[0] = 777;
        QCOMPARE(cRulesBook::tryIdOf(unseen, all), std::nullopt);
        const std::optional<cRulesBook::Id> entered =
            cRulesBook::tryIdOf(unseen, cRulesBook::kKeptForTheTable);
        QVERIFY(entered && *entered != known);
        QCOMPARE(cRulesBook::rules(*entered) == unseen, true);
    }

    // The compact form the history keeps reads back as the same rules, and
    // nothing but that form is read.
    void compactForm_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        const QByteArray standard = RulesFile::compact(cRules::standard());
        QTest::newRow("standard") << standard << true;
        QTest::newRow("every bet") << RulesFile::compact(tensPush()) << true;
        QTest::newRow("no bonus") << RulesFile::compact(lowerMain()) << true;
        QTest::newRow("a figure short") << QByteArray("1000.200.50.11.8.5.3.2/-/-/5") << false;
        QTest::newRow("a leading zero") << QByteArray("1000.200.50.11.8.5.3.2.01/-/-/5") << false;
        QTest::newRow("a sign") << QByteArray("1000.200.50.11.8.5.3.2.+1/-/-/5") << false;
        QTest::newRow("over the bound") << QByteArray("10001.200.50.11.8.5.3.2.1/-/-/5") << false;
        QTest::newRow("a negative") << QByteArray("1000.200.50.11.8.5.3.2.-1/-/-/5") << false;
        QTest::newRow("stake zero") << QByteArray("1000.200.50.11.8.5.3.2.1/-/-/0") << false;
        QTest::newRow("a stake for a bet not offered")
            << QByteArray("1000.200.50.11.8.5.3.2.1/-/-/7") << false;
        QTest::newRow("no stake") << QByteArray("1000.200.50.11.8.5.3.2.1/-/-") << false;
        QTest::newRow("a comma") << QByteArray("1000,200.50.11.8.5.3.2.1/-/-/5") << false;
    }
    void compactForm() {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        const std::optional<cRules> rules = RulesFile::parseCompact(text);
        QCOMPARE(rules.has_value(), valid);
        if (rules)
            QCOMPARE(RulesFile::compact(*rules), text);
    }

    // The file a player writes: the form below reads as it says, and a
    // fault is named with its line.
    void rulesFile_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem"); // empty: reads as twoPairEven with the bonus
        const QByteArray main = "[main]\nRoyal Flush=1000\nStraight Flush=200\nFour of a Kind=50\n"
                                "Full House=11\nFlush=8\nStraight=5\nThree of a Kind=3\n"
                                "Two Pair=1\nTens or Better=1\n";
        const QByteArray bonus = "[bonus]\nRoyal Flush=20000\nStraight Flush=2000\n"
                                 "Four of a Kind=400\nFull House=200\nFlush=50\nStraight=25\n"
                                 "Three of a Kind=5\n";
        const QByteArray three = "[three-card]\nMini Royal=50\nStraight Flush=40\n"
                                 "Three of a Kind=30\nStraight=6\nFlush=3\nPair=1\n";
        QTest::newRow("whole") << main + bonus + three << QString();
        QTest::newRow("comments, spaces and CR LF")
            << "# mine\r\n" + QByteArray(main).replace("=", " = ").replace("\n", "\r\n") + bonus +
                   three
            << QString();
        QTest::newRow("a line twice")
            << main + "Flush=8\n" + bonus + three << QStringLiteral("Line 11");
        QTest::newRow("a figure not whole")
            << QByteArray(main).replace("Flush=8", "Flush=8.5") + bonus + three
            << QStringLiteral("Line 6");
        QTest::newRow("no main group") << bonus + three << QStringLiteral("[main]");
        QTest::newRow("out of bounds")
            << QByteArray(main).replace("Royal Flush=1000", "Royal Flush=99999") + bonus + three
            << QStringLiteral("Royal Flush");
        QTest::newRow("an unknown group") << main + "[jackpot]\n" << QStringLiteral("Line 11");
        QTest::newRow("binary") << QByteArray("\xff\xfe\0[", 4) << QStringLiteral("text");
    }
    void rulesFile() {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        QString why;
        const std::optional<cRules> rules = RulesFile::parse(text, &why);
        if (problem.isEmpty()) {
            QVERIFY2(rules, qPrintable(why));
            cRules expected = twoPairEven();
            QCOMPARE(*rules == expected, true);
            QCOMPARE(RulesFile::parse(RulesFile::format(*rules)) == rules, true);
            return;
        }
        QVERIFY(!rules);
        QVERIFY2(why.contains(problem), qPrintable(why));
    }

    // A file on disk is read by the same rules; one that is not there, or
    // not a file, says so and gives nothing.
    void rulesFileOnDisk() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("table.rules"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(RulesFile::format(tensPush()));
        file.close();
        QCOMPARE(RulesFile::read(path) == tensPush(), true);
        QString why;
        QVERIFY(!RulesFile::read(dir.filePath(QStringLiteral("none.rules")), &why));
        QVERIFY2(why.contains(QStringLiteral("none.rules")), qPrintable(why));
        QVERIFY(!RulesFile::read(dir.path(), &why));
        QVERIFY(!why.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Rules)
#include "tst_rules.moc"
