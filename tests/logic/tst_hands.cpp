/*
 * Tests how cHandEvaluator names five-card hands, its merge sort helpers and the cPayTable lookup.
 * One Deck is built in initTestCase and shared by every evaluator. Hands are written as short card
 * names and turned into deck indices.
 */
#include "AllHands.h"
#include "TestSupport.h"
#include "cards/Deck.h"
#include "cards/HandNames.h"
#include "cards/cHandEvaluator.h"
#include "rules/cPayTable.h"

#include <QMap>
#include <QTest>

namespace {
// "Ah" style names keep the hand rows readable.
Hand hand(const QStringList& cards) {
    // Five names fill slots 0 to 4, and slot 5 keeps -1.
    Hand h{-1, -1, -1, -1, -1, -1};
    for (int i = 0; i < cards.size(); ++i)
        h[i] = card(cards[i]);
    return h;
}
} // namespace

class tst_Hands : public QObject {
    Q_OBJECT
    Deck m_deck;

private slots:
    void initTestCase() { buildDeck(m_deck); }

    void handNames_data() {
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("name");
        auto row = [](const char* tag, QString cards, QLatin1StringView name) {
            QTest::newRow(tag) << cards.split(' ') << QString(name);
        };
        // Ace counts both low and high in a straight, but a run does not wrap from king to two. A
        // pair below tens is named Nothing.
        row("ace-low straight, mixed", "Ah 2s 3d 4c 5h", HandNames::Straight);
        row("ace-low straight flush", "5d 3d Ad 4d 2d", HandNames::StraightFlush);
        row("royal flush", "Th Jh Qh Kh Ah", HandNames::RoyalFlush);
        row("royal flush, shuffled", "Kc Ac Tc Qc Jc", HandNames::RoyalFlush);
        row("ace-high straight, mixed", "Ts Jh Qh Kh Ah", HandNames::Straight);
        row("nine to king flush run", "9s Ks Js Ts Qs", HandNames::StraightFlush);
        row("no wrap-around", "Kh As 2d 3c 4h", HandNames::Nothing);
        row("flush without run", "2c 5c 7c Jc Kc", HandNames::Flush);
        row("four aces", "As Ah Ad Ac Kh", HandNames::FourOfAKind);
        row("four twos and an ace", "2s 2h Ad 2d 2c", HandNames::FourOfAKind);
        row("fives full of jacks", "5s 5h 5d Jc Jh", HandNames::FullHouse);
        row("jacks full of fives", "Js 5h Jd 5c Jh", HandNames::FullHouse);
        row("three sevens", "7s 2h 7d Kc 7h", HandNames::ThreeOfAKind);
        row("two pair, low layout", "2s 2h 5d 5c Kh", HandNames::TwoPair);
        row("two pair, split layout", "2s 2h 5d Kc Kh", HandNames::TwoPair);
        row("two pair, high layout", "As 5h 5d Kc Kh", HandNames::TwoPair);
        row("pair of tens", "Ts Th 3d 7c Kh", HandNames::TensOrBetter);
        row("pair of jacks", "Js 2h Jd 7c 4h", HandNames::TensOrBetter);
        row("pair of queens", "Qs 2h 9d Qc 4h", HandNames::TensOrBetter);
        row("pair of kings", "Ks 2h 9d 5c Kh", HandNames::TensOrBetter);
        row("pair of aces", "As 2h 9d Ac 4h", HandNames::TensOrBetter);
        row("pair of nines", "9s 2h 9d Jc 4h", HandNames::Nothing);
        row("pair of twos", "2s 2h 9d Jc 4h", HandNames::Nothing);
        row("high card", "As 3h 9d Jc 4h", HandNames::Nothing);
    }
    void handNames() {
        QFETCH(QStringList, cards);
        QFETCH(QString, name);
        QCOMPARE(cHandEvaluator(m_deck).getHandName(hand(cards)), name);
    }

    // Deck indices run from 0 to 51, so both -1 and 52 must throw instead of being read.
    void unfilledHandIsAnInternalError() {
        const cHandEvaluator evaluator(m_deck);
        Hand h = hand({"As", "2h", "9d", "Jc", "4h"});
        h[4] = -1;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, evaluator.getHandName(h));
        h[4] = 52;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, evaluator.getHandName(h));
    }

    void mergeSort_data() {
        QTest::addColumn<QList<qint16>>("input");
        QTest::addColumn<QList<qint16>>("sorted");
        QTest::newRow("royal values")
            << QList<qint16>{13, 12, 11, 10, 1} << QList<qint16>{1, 10, 11, 12, 13};
        QTest::newRow("already in order")
            << QList<qint16>{1, 2, 3, 4, 5} << QList<qint16>{1, 2, 3, 4, 5};
        QTest::newRow("with ties") << QList<qint16>{5, 1, 5, 1, 3} << QList<qint16>{1, 1, 3, 5, 5};
        QTest::newRow("negative values")
            << QList<qint16>{0, -4, 7, -4, 2} << QList<qint16>{-4, -4, 0, 2, 7};
    }
    void mergeSort() {
        QFETCH(QList<qint16>, input);
        QFETCH(QList<qint16>, sorted);
        // Sorts the whole list ascending, keeping ties and negative values.
        cHandEvaluator::sortHand(input);
        QCOMPARE(input, sorted);
    }

    // MergeSort takes inclusive bounds. With (1, 3), 8 7 6 becomes 6 7 8, and indices 0, 4 and 5
    // stay unchanged.
    void mergeSortTouchesOnlyItsRange() {
        QList<qint16> values{9, 8, 7, 6, 5, 4};
        cHandEvaluator::MergeSort(values, 2, 2); // one entry: unchanged
        QCOMPARE(values, (QList<qint16>{9, 8, 7, 6, 5, 4}));
        cHandEvaluator::MergeSort(values, 1, 3);
        QCOMPARE(values, (QList<qint16>{9, 6, 7, 8, 5, 4}));
    }

    // Every five-card hand of the deck, counted by name: the standard
    // frequencies, with the pair split into tens-or-better and the rest.
    void allHandsHaveTheStandardFrequencies() {
        const cHandEvaluator evaluator(m_deck);
        QMap<QString, int> counts;
        // The counts add up to 2598960, which is every five-card hand. Pairs of tens to aces are 5
        // of the 13 pair ranks: 1098240 × 5 / 13 = 422400.
        forEachFiveCardHand([&](const Hand& h) { ++counts[evaluator.getHandName(h)]; });
        const QMap<QString, int> expected{
            {HandNames::RoyalFlush, 4},        {HandNames::StraightFlush, 36},
            {HandNames::FourOfAKind, 624},     {HandNames::FullHouse, 3744},
            {HandNames::Flush, 5108},          {HandNames::Straight, 10200},
            {HandNames::ThreeOfAKind, 54912},  {HandNames::TwoPair, 123552},
            {HandNames::TensOrBetter, 422400}, {HandNames::Nothing, 1978380}};
        QCOMPARE(counts, expected);
    }

    void payout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("bet");
        QTest::addColumn<int>("win");
        QTest::addColumn<int>("bonus");
        // The main win scales with the bet, but the bonus does not: a royal flush pays 20000 bonus
        // at either bet.
        QTest::newRow("royal at 5") << "Royal Flush" << 5 << 5000 << 20000;
        // 100000 does not fit in 16 bits, which is why the win comes back as qint32 even though
        // the bet is qint16.
        QTest::newRow("royal at 100, past 16 bits") << "Royal Flush" << 100 << 100000 << 20000;
        QTest::newRow("straight flush") << "Straight Flush" << 10 << 2000 << 2000;
        QTest::newRow("four of a kind") << "Four of a Kind" << 5 << 250 << 400;
        QTest::newRow("full house at 100") << "Full House" << 100 << 1100 << 200;
        QTest::newRow("flush") << "Flush" << 20 << 160 << 50;
        QTest::newRow("straight") << "Straight" << 5 << 25 << 25;
        QTest::newRow("three of a kind at 10") << "Three of a Kind" << 10 << 30 << 5;
        QTest::newRow("two pair at 100") << "Two Pair" << 100 << 200 << 0;
        QTest::newRow("tens or better at 25") << "Tens or Better" << 25 << 25 << 0;
        QTest::newRow("nothing") << "Nothing" << 100 << 0 << 0;
        // Names are matched exactly, letter case included. An unknown name pays 0 on both the win
        // and the bonus.
        QTest::newRow("other letter case") << "royal flush" << 100 << 0 << 0;
        QTest::newRow("printed name, not a hand name") << "Two Pairs" << 100 << 0 << 0;
    }
    void payout() {
        QFETCH(QString, name);
        QFETCH(int, bet);
        QFETCH(int, win);
        QFETCH(int, bonus);
        // Starting from 12345 shows that every lookup writes the bonus, including a bonus of 0.
        qint16 bonusWin = 12345;
        QCOMPARE(cPayTable::getPayout(name, qint16(bet), bonusWin), qint32(win));
        QCOMPARE(int(bonusWin), bonus);
    }

    void bonusIsOverwrittenByEveryLookup() {
        qint16 bonusWin = 0;
        cPayTable::getPayout(QStringLiteral("Royal Flush"), 5, bonusWin);
        cPayTable::getPayout(QStringLiteral("Straight"), 5, bonusWin);
        // The second lookup replaces the royal flush's bonus with the straight's 25 rather than
        // adding to it.
        QCOMPARE(bonusWin, qint16(25));
    }
};

QTEST_GUILESS_MAIN(tst_Hands)
#include "tst_hands.moc"
