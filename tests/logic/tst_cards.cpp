/*
 * Tests deck order, card names, bounded lookup in a hand, and the clock-seeded random source.
 * Index k holds suit k / 13 + 1 and value k % 13 + 1, and its name is the value followed by the
 * suit letter. The random tests check the range, rough uniformity, and that equal clock readings
 * still give varied and differing draws.
 */
#include "TestSupport.h"
#include "cards/Deck.h"
#include "cards/cCard.h"
#include "cards/cClockRandom.h"

#include <QSet>
#include <QTest>

class tst_Cards : public QObject {
    Q_OBJECT
private slots:
    void deckNames_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        // For example, index 22 = 13 + 9 is value 10 of suit 2, named "10h".
        QTest::newRow("ace of spades") << 0 << "1s";
        QTest::newRow("king of spades") << 12 << "13s";
        QTest::newRow("ace of hearts") << 13 << "1h";
        QTest::newRow("ten of hearts") << 22 << "10h";
        QTest::newRow("ace of diamonds") << 26 << "1d";
        QTest::newRow("king of diamonds") << 38 << "13d";
        QTest::newRow("ace of clubs") << 39 << "1c";
        QTest::newRow("king of clubs") << 51 << "13c";
    }
    void deckNames() {
        QFETCH(int, index);
        QFETCH(QString, name);
        Deck deck;
        buildDeck(deck);
        QCOMPARE(deck[index].toString(), name);
    }

    void deckIsSuitThenValue() {
        Deck deck;
        buildDeck(deck);
        QSet<QString> names;
        for (int k = 0; k < kDeckSize; ++k) {
            // For example, k = 38 gives suit 38 / 13 + 1 = 3 and value 38 % 13 + 1 = 13, which is
            // "13d".
            QCOMPARE(deck[k].getSuit(), qint16(k / 13 + 1));
            QCOMPARE(deck[k].getValue(), qint16(k % 13 + 1));
            QCOMPARE(cardIndex(deck[k].getValue(), deck[k].getSuit()), k);
            names.insert(deck[k].toString());
        }
        // 52 distinct names means no two cards share one.
        QCOMPARE(names.size(), kDeckSize);
    }

    void unknownSuitHasNoName_data() {
        QTest::addColumn<int>("suit");
        QTest::newRow("never set") << 0;
        QTest::newRow("five") << 5;
        QTest::newRow("negative") << -1;
    }
    void unknownSuitHasNoName() {
        QFETCH(int, suit);
        cCard card;
        card.setValue(7);
        card.setSuit(qint16(suit));
        // Suits 0, 5 and −1 each give a null string, while the value is kept.
        QCOMPARE(card.toString(), QString());
        QCOMPARE(card.getValue(), qint16(7)); // stored unchecked
    }

    void isInArrayLooksOnlyAtCount() {
        const Hand hand{3, 9, 27, 40, 51, 8};
        // Only the first count entries are searched, so 8 in entry 5 is missed with count 5, and a
        // count of zero or less finds nothing.
        QVERIFY(isInArray(51, hand, 5)); // entry 4
        QVERIFY(!isInArray(8, hand, 5)); // entry 5 is beyond the count
        QVERIFY(!isInArray(3, hand, 0));
        QVERIFY(!isInArray(3, hand, -2));
        // Even a −1 value is found only when the count covers its entry.
        QVERIFY(!isInArray(-1, Hand{-1, -1, -1, -1, -1, -1}, 0));
        QVERIFY(isInArray(-1, Hand{-1, -1, -1, -1, -1, -1}, 1));
    }

    void zeroBoundAlwaysGivesZero() {
        cClockRandom random;
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(random.getRandomNumber(0), qint16(0));
    }

    void fullDeckRangeIsCoveredAndNeverExceeded() {
        cClockRandom random;
        QList<int> counts(53, 0);
        // 20800 draws over 52 values gives a mean of 400 per value.
        const int draws = 52 * 400;
        for (int i = 0; i < draws; ++i) {
            const qint16 n = random.getRandomNumber(51);
            QVERIFY(n >= 0 && n <= 51);
            ++counts[n];
        }
        for (int v = 0; v <= 51; ++v) // uniform within generous bounds (mean 400)
            QVERIFY2(counts[v] > 250 && counts[v] < 550, qPrintable(QString::number(v)));
    }

    void sameClockReadingStillVaries() {
        // The clock never changes, yet 50 draws must give more than 20 distinct values.
        cClockRandom random([] { return 43200.5f; }); // the clock stands still
        QSet<qint16> seen;
        for (int i = 0; i < 50; ++i)
            seen.insert(random.getRandomNumber(51));
        QVERIFY(seen.size() > 20);
    }

    // Two tables started at the same moment see the same clock readings;
    // their deals still have nothing in common.
    void sameClockStillDealsDifferentHands() {
        auto clock = [] { return 43200.5f; };
        // Both sources read identical clocks, so any difference in their draws comes from state
        // each keeps beyond the clock.
        cClockRandom a(clock), b(clock);
        QList<qint16> fromA, fromB;
        for (int i = 0; i < 5; ++i) {
            fromA << a.getRandomNumber(51);
            fromB << b.getRandomNumber(51);
        }
        QVERIFY(fromA != fromB);
    }

    void clockReadingIsFoldedIn() {
        // Same starting state, different clock readings: different draws.
        cClockRandom a([] { return 100.0f; }, 42);
        cClockRandom b([] { return 200.0f; }, 42);
        QList<qint16> fromA, fromB;
        for (int i = 0; i < 10; ++i) {
            fromA << a.getRandomNumber(1000);
            fromB << b.getRandomNumber(1000);
        }
        QVERIFY(fromA != fromB);
    }
};

QTEST_GUILESS_MAIN(tst_Cards)
#include "tst_cards.moc"
