/*
 * Tests that cCoachPresenter turns the coach's advice and a recorded hand into the texts the
 * player reads: the one-line strip, the detailed advice texts, the table-hand heading and the
 * question asked before a move the coach disagrees with. Every case builds its cAdvice through
 * cCoach::advise from card names, so the expected credits and fractions are the coach's own
 * numbers for those hands, scaled by the stake. Each data-driven slot pairs with its _data
 * function through columns fetched by the same names.
 */
#include "TestSupport.h"
#include "coach/cCoach.h"
#include "coach/cCoachPresenter.h"

#include <QTest>
#include <vector>

Q_DECLARE_METATYPE(cCoachSettings::Mode)
Q_DECLARE_METATYPE(Decision)

namespace {
// Card names must be separated by single spaces; each name goes through card() in order, and the
// list goes to cCoach::advise with the bet-1 flag.
cAdvice adviceFor(const QString& visible, bool bet1Standing = true) {
    std::vector<qint16> cards;
    for (const QString& name : visible.split(QLatin1Char(' ')))
        cards.push_back(card(name));
    return cCoach::advise(cards, bet1Standing);
}

// Nothing, with the low pair ridden against the coach at the first decision.
cHandRecord lowPairRidden() {
    // Recording the coach's best choice, cost and reason beside the Ride choice is what lets the
    // verdict quote the cost and reason without asking the coach again.
    const cAdvice advice = adviceFor(QStringLiteral("9s 9h 4d"));
    cHandRecord hand;
    hand.stake = 5;
    hand.rank = HandRank::Nothing;
    hand.decisions[0] = {Decision::Ride, advice.best, advice.cost(), advice.reason};
    // Only the choice is set for the second decision; its other fields keep their defaults.
    hand.decisions[1].choice = Decision::TakeDown;
    return hand;
}
} // namespace

class tst_CoachPresenter : public QObject {
    Q_OBJECT
private slots:
    // The strip says the advice only when it is wanted, the last hand only
    // once the next deal has not begun, and why it is silent when off.
    void stripText_data() {
        using Mode = cCoachSettings::Mode;
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("decision"); // 9s 9h 4d on the table
        QTest::addColumn<bool>("lastHand");
        QTest::addColumn<bool>("dealing");
        QTest::addColumn<int>("stake");
        QTest::addColumn<QString>("text");
        // The cost is 71/1176 of a stake: 71/1176 × 5 ≈ 0.302, shown as 0.30, and at 10 it is ≈
        // 0.604, shown as 0.60.
        const QString advice5 =
            QStringLiteral("TAKE DOWN \u00B7 riding costs 0.30 credits \u00B7 low pair");
        const QString verdict = QStringLiteral(
            "LAST HAND \u00B7 Nothing \u00B7 riding bet 1 cost 0.30 credits (low pair)");
        // With a decision pending, the advice is shown even though a last hand also exists.
        QTest::newRow("on request, asked")
            << Mode::OnRequest << true << true << true << false << 5 << advice5;
        QTest::newRow("on request, not asked")
            << Mode::OnRequest << false << true << false << false << 5 << QString();
        QTest::newRow("always, at the stake on the table")
            << Mode::Always << false << true << false << false << 10
            << QStringLiteral("TAKE DOWN \u00B7 riding costs 0.60 credits \u00B7 low pair");
        // Without a pending decision and before dealing starts, the last hand's verdict is shown.
        QTest::newRow("between hands")
            << Mode::Always << false << false << true << false << 5 << verdict;
        // Once dealing has begun, the last hand is no longer shown.
        QTest::newRow("while dealing")
            << Mode::Always << false << false << true << true << 5 << QString();
        // When asked while off, the strip explains how to turn the coach on instead of staying
        // empty.
        QTest::newRow("off, asked") << Mode::Off << true << true << true << false << 5
                                    << QStringLiteral("The coach is off \u00B7 F2 opens the "
                                                      "Coach window, where it can be turned on");
        QTest::newRow("off") << Mode::Off << false << true << true << false << 5 << QString();
        // Being asked with neither advice nor a last hand still gives an empty strip.
        QTest::newRow("nothing to say")
            << Mode::Always << true << false << false << false << 5 << QString();
    }
    void stripText() {
        QFETCH(cCoachSettings::Mode, mode);
        QFETCH(bool, asked);
        QFETCH(bool, decision);
        QFETCH(bool, lastHand);
        QFETCH(bool, dealing);
        QFETCH(int, stake);
        // The advice and the last hand are built only when the row says they exist, so the empty
        // optionals test the absent cases.
        std::optional<cAdvice> advice;
        if (decision)
            advice = adviceFor(QStringLiteral("9s 9h 4d"));
        std::optional<cHandRecord> last;
        if (lastHand)
            last = lowPairRidden();
        QTEST(cCoachPresenter::stripText(mode, asked, advice, last, dealing, qint16(stake)),
              "text");
    }

    void adviceTexts_data() {
        QTest::addColumn<QString>("visible");
        QTest::addColumn<bool>("bet1");
        QTest::addColumn<int>("stake");
        QTest::addColumn<QStringList>("texts"); // situation, ride, take down, best, cost, reason
        // Worked numbers: ride 271/1176 × 5 ≈ 1.152 → 1.15, take down 57/196 = 342/1176, so
        // 342/1176 × 5 ≈ 1.454 → 1.45, and the gap 342 − 271 = 71 gives the riding cost 71/1176.
        QTest::newRow("low pair at 5")
            << "9s 9h 4d" << true << 5
            << QStringList{
                   "First decision, on bet 1 \u00B7 9\u2660 9\u2665 4\u2666 \u00B7 5 credits a bet",
                   "+271/1176 of a stake = +1.15 credits",
                   "+57/196 of a stake = +1.45 credits",
                   "TAKE DOWN",
                   "riding 0.30 credits (71/1176 of a stake)",
                   "low pair"};
        // Ride 15/8 × 20 = 37.50, take down 15/16 × 20 = 18.75, and the gap 15/8 − 15/16 = 15/16
        // is the cost of taking down.
        QTest::newRow("flush draw, bet 1 down, at 20")
            << "2c 6c Jc Ac" << false << 20
            << QStringList{"Second decision, on bet 2, with bet 1 taken down \u00B7 2\u2663 "
                           "6\u2663 J\u2663 A\u2663 \u00B7 20 credits a bet",
                           "+15/8 of a stake = +37.50 credits",
                           "+15/16 of a stake = +18.75 credits",
                           "RIDE",
                           "taking down 18.75 credits (15/16 of a stake)",
                           "four to a flush"};
        // Equal values give EITHER; the reason is taken from the coach itself, so this row does
        // not fix that wording.
        QTest::newRow("even straight draw")
            << "5c 6d 7s 8h" << true << 100
            << QStringList{"Second decision, on bet 2, with bet 1 standing \u00B7 5\u2663 "
                           "6\u2666 7\u2660 8\u2665 \u00B7 100 credits a bet",
                           "0 of a stake = 0.00 credits",
                           "0 of a stake = 0.00 credits",
                           "EITHER",
                           "nothing: both choices are worth the same",
                           adviceFor(QStringLiteral("5c 6d 7s 8h")).reason.text()};
    }
    void adviceTexts() {
        QFETCH(QString, visible);
        QFETCH(bool, bet1);
        QFETCH(int, stake);
        QFETCH(QStringList, texts);
        const cAdvice advice = adviceFor(visible, bet1);
        const cAdviceTexts t = cCoachPresenter::adviceTexts(advice, qint16(stake));
        QCOMPARE((QStringList{t.situation, t.ride, t.takeDown, t.best, t.cost, t.reason}), texts);
        // The compact line must match what cAdvice::line gives at the same stake.
        QCOMPARE(t.line, advice.line(qint16(stake)));
    }

    // The flag switches the heading to the last decision; for no advice only the opening words are
    // checked.
    void tableHandText() {
        const cAdvice advice = adviceFor(QStringLiteral("9s 9h 4d"));
        QCOMPARE(cCoachPresenter::tableHandText(advice, false),
                 QStringLiteral("On the table: 9\u2660 9\u2665 4\u2666"));
        QCOMPARE(cCoachPresenter::tableHandText(advice, true),
                 QStringLiteral("Last decision of the hand: 9\u2660 9\u2665 4\u2666"));
        QVERIFY(cCoachPresenter::tableHandText(std::nullopt, false)
                    .startsWith(QStringLiteral("No decision at the table")));
    }

    // The question names the better choice and the chosen one's cost; its
    // answers keep the order the table reads them in.
    void mistakeQuestion_data() {
        QTest::addColumn<QString>("visible");
        QTest::addColumn<bool>("bet1");
        QTest::addColumn<Decision>("chosen");
        QTest::addColumn<int>("stake");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("answers");
        // The riding cost at 10 is 0.60, the same figure the strip shows at that stake.
        QTest::newRow("riding a low pair")
            << "9s 9h 4d" << true << Decision::Ride << 10
            << "The coach would take this bet down here: riding costs 0.60 credits on average "
               "(low pair)."
            << QStringList{"Ride anyway", "Take down instead", "Go back"};
        QTest::newRow("taking down a flush draw")
            << "2c 6c Jc Ac" << false << Decision::TakeDown << 20
            << "The coach would let it ride here: taking it down costs 18.75 credits on average "
               "(four to a flush)."
            << QStringList{"Take down anyway", "Ride instead", "Go back"};
    }
    void mistakeQuestion() {
        QFETCH(QString, visible);
        QFETCH(bool, bet1);
        QFETCH(Decision, chosen);
        QFETCH(int, stake);
        const cMistakeQuestion q =
            cCoachPresenter::mistakeQuestion(adviceFor(visible, bet1), chosen, qint16(stake));
        QTEST(q.question, "question");
        QTEST(q.answers, "answers");
        // The question always offers exactly three answers.
        QCOMPARE(q.answers.size(), 3);
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT test
// class is declared in this source file.
QTEST_GUILESS_MAIN(tst_CoachPresenter)
#include "tst_coach_presenter.moc"
