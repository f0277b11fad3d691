// Naming every five-card hand of the deck: the cost of the evaluation that
// runs at each settlement, in bulk.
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
            Hand h{-1, -1, -1, -1, -1, -1};
            for (qint16 a = 0; a < 52; ++a)
                for (qint16 b = a + 1; b < 52; ++b)
                    for (qint16 c = b + 1; c < 52; ++c)
                        for (qint16 d = c + 1; d < 52; ++d)
                            for (qint16 e = d + 1; e < 52; ++e) {
                                h[0] = a, h[1] = b, h[2] = c, h[3] = d, h[4] = e;
                                named += evaluator.getHandName(h).size();
                            }
        }
        QVERIFY(named > 0);
    }
};

QTEST_GUILESS_MAIN(bench_Hands)
#include "bench_hands.moc"
