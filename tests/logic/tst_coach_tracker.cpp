/*
 * Checks that cCoachTracker follows a cTable through a hand. It offers advice for the decision in
 * front of the player, and once the hand settles it emits one judged record. The record is
 * compared field by field against the table's settlement and against advice recomputed directly
 * from cCoach. The Table fixture feeds the table scripted cards and no pauses, and gives the
 * tracker a fixed clock, so every record carries the same time.
 */
#include "TestSupport.h"
#include "coach/cCoach.h"
#include "coach/cCoachTracker.h"
#include "table/cTable.h"

#include <QSignalSpy>
#include <QTest>

namespace {
struct Table {
    cScriptedRandom random;
    cNoPause pause;
    // Declared after random and pause so both exist before the table is built from them.
    cTable table{random, pause};
    cCoachTracker tracker{table,
                          [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 30), Qt::UTC); }};

    Table() {
        table.buildDeck();
        // With 1000 credits, a hand's balanceAfter is 1000 plus its net.
        table.setCredits(1000);
    }
    // Queues one scripted value per card, in order; the judged record's cards match this order
    // position by position.
    void deal(const QStringList& cards, bool bonus) {
        for (const QString& c : cards)
            random.push({card(c)});
        QVERIFY(table.startHand(bonus));
    }
};

// Slots past the given cards stay -1.
std::array<qint16, 4> indices(const QStringList& cards) {
    std::array<qint16, 4> out{-1, -1, -1, -1};
    for (int i = 0; i < cards.size(); ++i)
        out[std::size_t(i)] = card(cards[i]);
    return out;
}
} // namespace

class tst_CoachTracker : public QObject {
    Q_OBJECT
private slots:
    // There is no advice before a deal. The first decision sees 3 cards and the second sees 4.
    // After the second decision the hand settles and the advice clears, so at least three changes
    // are signalled.
    void adviceFollowsTheDecisionInFront() {
        Table t;
        QVERIFY(!t.tracker.currentAdvice());
        QSignalSpy changed(&t.tracker, &cCoachTracker::adviceChanged);
        t.deal({"9s", "9h", "4d", "5c", "Kh"}, false);
        QVERIFY(t.tracker.currentAdvice());
        QCOMPARE(t.tracker.currentAdvice()->visibleCards, 3);
        QCOMPARE(t.tracker.currentAdvice()->best, CoachAction::TakeDown); // a low pair
        t.table.takeDown();
        QCOMPARE(t.tracker.currentAdvice()->visibleCards, 4);
        QCOMPARE(t.tracker.currentAdvice()->bet1Standing, false);
        t.table.letRide();
        QVERIFY(!t.tracker.currentAdvice());
        QVERIFY(changed.size() >= 3);
    }

    // Each decision is judged against the advice for the cards visible then.
    void aSettledHandIsJudged_data() {
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("decisions");
        QTest::addColumn<bool>("bonus");
        QTest::addColumn<QList<bool>>("mistakes");
        QTest::addColumn<qint64>("net");
        // The advice for a low pair is to take down, so riding bet 1 is the only mistake.
        QTest::newRow("low pair ridden") << QStringList{"5c", "5d", "9s", "2h", "Kh"} << "RT"
                                         << false << QList<bool>{true, false} << qint64(-10);
        // Four to an open-ended straight with no high card: riding is worth
        // exactly what taking down is, so it is never a mistake.
        QTest::newRow("either way") << QStringList{"5c", "6d", "7s", "8h", "2c"} << "TR" << false
                                    << QList<bool>{false, false} << qint64(-10);
        QTest::newRow("high pair taken down")
            << QStringList{"Ac", "Ad", "7s", "2h", "Kh"} << "TR" << true << QList<bool>{true, false}
            << qint64(10 + 10 - 16 + 5);
        // Both bets are taken down on a hand that pays nothing, so only the stake of 5 is lost.
        QTest::newRow("both as advised") << QStringList{"2c", "7d", "Js", "4h", "9h"} << "TT"
                                         << false << QList<bool>{false, false} << qint64(-5);
    }
    // Drives one whole hand with two decisions and checks that exactly one handJudged is emitted.
    void aSettledHandIsJudged() {
        QFETCH(QStringList, cards);
        QFETCH(QString, decisions);
        QFETCH(bool, bonus);
        QFETCH(QList<bool>, mistakes);
        QFETCH(qint64, net);
        Table t;
        QSignalSpy judged(&t.tracker, &cCoachTracker::handJudged);
        t.deal(cards, bonus);
        for (int d = 0; d < 2; ++d)
            t.table.decide(decisions[d] == QLatin1Char('R') ? Decision::Ride : Decision::TakeDown);
        QCOMPARE(judged.size(), 1);
        const cHandRecord r = judged[0][0].value<cHandRecord>();
        QCOMPARE(r.time, QDateTime(QDate(2026, 12, 13), QTime(9, 30), Qt::UTC));
        QCOMPARE(r.stake, qint16(5));
        QCOMPARE(r.bonusPlaced, bonus);
        for (int p = 0; p < 5; ++p)
            QCOMPARE(r.cards[std::size_t(p)], card(cards[p]));
        // The coach is asked again as the tracker should have asked: first with the first three
        // cards, then with four cards and whether bet 1 was ridden.
        const std::array<qint16, 4> seen = indices(cards.mid(0, 4));
        const cAdvice first = cCoach::advise(std::span(seen).first(3));
        const cAdvice second = cCoach::advise(seen, decisions[0] == QLatin1Char('R'));
        const cAdvice* advice[2] = {&first, &second};
        for (int d = 0; d < 2; ++d) {
            const cJudgedDecision& j = r.decisions[std::size_t(d)];
            QCOMPARE(j.mistake(), mistakes[d]);
            // A decision that matches the advice costs nothing; a mistake costs what the advice
            // says it costs.
            QCOMPARE(j.cost, mistakes[d] ? advice[d]->cost() : cFraction());
            QCOMPARE(j.best, advice[d]->best);
            QCOMPARE(j.reason, advice[d]->reason);
            QCOMPARE(j.choice,
                     decisions[d] == QLatin1Char('R') ? Decision::Ride : Decision::TakeDown);
        }
        QCOMPARE(r.net, net);
        QCOMPARE(qint64(r.balanceAfter), 1000 + net);
        QCOMPARE(r.balanceAfter, t.table.credits());
        // The record's rank must name the same hand that the table settled.
        QCOMPARE(QString(handRankName(r.rank)), t.table.lastSettlement()->handName);
        QCOMPARE(r.paid, t.table.lastSettlement()->total);
    }
};

QTEST_GUILESS_MAIN(tst_CoachTracker)
#include "tst_coach_tracker.moc"
