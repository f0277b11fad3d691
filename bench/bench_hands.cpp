// Naming every five-card hand of the deck: the cost of the evaluation that
// runs at each settlement, in bulk.
#include "AllHands.h"
#include "cards/Deck.h"
#include "cards/cHandEvaluator.h"

#include <QTest>

class bench_Hands : public QObject {
    Q_OBJECT
private slots:
    void allHands() {
        Deck deck;
        buildDeck(deck);
        const cHandEvaluator evaluator(deck);
        qsizetype named = 0;
        QBENCHMARK {
            forEachFiveCardHand([&](const Hand& h) { named += evaluator.getHandName(h).size(); });
        }
        QVERIFY(named > 0);
    }
};

QTEST_GUILESS_MAIN(bench_Hands)
#include "bench_hands.moc"
