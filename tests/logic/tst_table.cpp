/*
 * Drives cTable through whole hands, with card draws queued in cScriptedRandom and a cHookedPause
 * that records each dealing pause and can run test code in the middle of a deal. The tests check
 * settlements and credits, the signals a hand emits and their order, redraws of repeated cards and
 * the standing bets shown. They also check the credit floor and balance ceiling, and that actions
 * at the wrong moment are refused without side effects. Last come the control states, the
 * deal-speed cycle and the sound cTableSounds picks for a settlement ratio.
 */
#include "TestSupport.h"
#include "cards/HandNames.h"
#include "sound/SoundCategories.h"
#include "sound/cTableSounds.h"
#include "table/cControlStates.h"
#include "table/cTable.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <limits>

// Registering both types lets them travel in QVariant, through QSignalSpy arguments and QTest data
// columns.
Q_DECLARE_METATYPE(TableState)
Q_DECLARE_METATYPE(Decision)

namespace {
// A pause that can act while the cards come out, as a late click could.
class cHookedPause : public cDealPause {
public:
    // The length is recorded first, so m_during already sees this pause counted;
    // actionsOutOfTurnAreRefused relies on that to act during the second pause.
    void pause(int milliseconds) override {
        m_pauses << milliseconds;
        if (m_during)
            m_during();
    }
    QList<int> m_pauses;
    // Empty by default, in which case a pause only records its length.
    std::function<void()> m_during;
};

// A table with a built deck and a given balance; random and pause are declared before table
// because the table is built from them.
struct Table {
    cScriptedRandom random;
    cHookedPause pause;
    cTable table{random, pause};

    explicit Table(qint32 credits = 1000) {
        table.buildDeck();
        table.setCredits(credits);
    }
    // Queues one draw per card name, in dealing order, then starts the hand. It returns whatever
    // startHand reports, so a refused start leaves the queued draws in place.
    bool deal(const QStringList& cards, bool bonus = true) {
        for (const QString& c : cards)
            random.push({card(c)});
        return table.startHand(bonus);
    }
    // Plays decisions "R" (ride) or "T" (take down) and returns the settlement.
    cSettlement play(const QString& decisions) {
        // Any character other than R counts as take down. The settlement is dereferenced without a
        // check, so the decisions given must finish the hand.
        for (QChar d : decisions)
            table.decide(d == QLatin1Char('R') ? Decision::Ride : Decision::TakeDown);
        return *table.lastSettlement();
    }
};

// Fixed five-card hands, named by what they make and dealt in this order.
const QStringList kNothing{"2s", "7h", "9d", "Jc", "4h"};
const QStringList kTens{"Ts", "Th", "3d", "7c", "Kh"};
const QStringList kTrips{"7s", "7h", "2d", "Kc", "7d"};
const QStringList kStraight{"4s", "5h", "6d", "7c", "8h"};
const QStringList kFullHouse{"5s", "5h", "Jd", "Jc", "5d"};
const QStringList kQuads{"9s", "9h", "9d", "2c", "9c"};
const QStringList kTwoPair{"2s", "2h", "5d", "5c", "Kh"};
const QStringList kRoyal{"Th", "Jh", "Qh", "Kh", "Ah"};
} // namespace

class tst_Table : public QObject {
    Q_OBJECT
private slots:
    // Payouts are per bet and include the stake: tens or better at unit 5 pays 10 on each of three
    // bets. Total is the three payouts plus any bonus win. Ratio matches 10 × total / standing
    // bets: a full house at unit 5 gives 380 × 10 / 15 = 253.3, so 253. Four of a kind with both
    // bets down leaves 5 standing and gives 510.
    void settlement_data() {
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("bonus");
        QTest::addColumn<QString>("decisions");
        QTest::addColumn<QList<qint64>>("payouts"); // pair plus, ante, play
        QTest::addColumn<int>("bonusWin");          // 0 = not paid
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("ratio");
        QTest::newRow("nothing") << kNothing << 5 << true << "RR" << QList<qint64>{0, 0, 0} << 0
                                 << 0LL << 0LL;
        QTest::newRow("tens or better at 5")
            << kTens << 5 << false << "RR" << QList<qint64>{10, 10, 10} << 0 << 30LL << 20LL;
        QTest::newRow("three of a kind with bonus")
            << kTrips << 5 << true << "RR" << QList<qint64>{20, 20, 20} << 5 << 65LL << 43LL;
        QTest::newRow("full house with bonus")
            << kFullHouse << 5 << true << "RR" << QList<qint64>{60, 60, 60} << 200 << 380LL
            << 253LL;
        QTest::newRow("four of a kind, both down")
            << kQuads << 5 << false << "TT" << QList<qint64>{255, 0, 0} << 0 << 255LL << 510LL;
        QTest::newRow("two pair pays no bonus")
            << kTwoPair << 5 << true << "RR" << QList<qint64>{15, 15, 15} << 0 << 45LL << 30LL;
        QTest::newRow("ante down on a win")
            << kTens << 5 << false << "TR" << QList<qint64>{10, 0, 10} << 0 << 20LL << 20LL;
        QTest::newRow("royal flush at 100 with bonus")
            << kRoyal << 100 << true << "RR" << QList<qint64>{100100, 100100, 100100} << 20000
            << 320300LL << 10677LL;
        // 10 x 85 / 20 = 42.5: half to even gives 42 where half up gives 43.
        QTest::newRow("half rounds to even")
            << kTrips << 10 << true << "TR" << QList<qint64>{40, 0, 40} << 5 << 85LL << 42LL;
        // 10 x 115 / 15 = 76.67: rounds up where truncation gives 76.
        QTest::newRow("two thirds rounds up")
            << kStraight << 5 << true << "RR" << QList<qint64>{30, 30, 30} << 25 << 115LL << 77LL;
    }
    void settlement() {
        QFETCH(QStringList, cards);
        QFETCH(int, unit);
        QFETCH(bool, bonus);
        QFETCH(QString, decisions);
        QFETCH(QList<qint64>, payouts);
        QFETCH(int, bonusWin);
        QFETCH(qint64, total);
        QFETCH(qint64, ratio);
        Table t;
        QVERIFY(t.table.setBetUnit(qint16(unit)));
        QVERIFY(t.deal(cards, bonus));
        // Credits are read after the deal has taken the stakes, so the final check adds back only
        // what the hand returns.
        const qint64 before = t.table.credits();
        QSignalSpy settled(&t.table, &cTable::handSettled);
        const cSettlement s = t.play(decisions);
        QCOMPARE(settled.size(), 1);
        QCOMPARE(t.table.state(), TableState::Betting);
        QCOMPARE((QList<qint64>{s.pairPlus.payout, s.ante.payout, s.play.payout}), payouts);
        QCOMPARE(s.bonusPaid, bonusWin > 0);
        QCOMPARE(s.bonusWin, qint16(bonusWin));
        QCOMPARE(s.total, total);
        QCOMPARE(s.ratio, ratio);
        // Each bet taken down gives back one unit, separately from total.
        const qint64 returned = decisions.count(QLatin1Char('T')) * qint64(unit);
        QCOMPARE(qint64(t.table.credits()), before + returned + total);
    }

    // Follows one tens-or-better hand at unit 5 with no bonus: 15 is staked (balance 985), the
    // ante is taken down (990), then a ride settles the hand for 20 more.
    void aHandAnnouncesWhatHappens() {
        Table t;
        QSignalSpy started(&t.table, &cTable::handStarted);
        QSignalSpy shown(&t.table, &cTable::cardShown);
        QSignalSpy decided(&t.table, &cTable::decisionMade);
        QSignalSpy settled(&t.table, &cTable::handSettled);
        QSignalSpy balance(&t.table, &cTable::balanceChanged);
        // Each card is announced before its pause.
        QList<int> shownAtPause;
        // Logs how many cards had been announced at each pause; {1, 2, 3} means three cards come
        // out with a pause after each, and the last two come out without one.
        t.pause.m_during = [&] { shownAtPause << int(shown.size()); };
        QVERIFY(t.deal(kTens, false));
        QCOMPARE(started.size(), 1);
        // handStarted carries the bet unit, then whether the bonus is on.
        QCOMPARE(started[0][0].value<qint16>(), qint16(5));
        QCOMPARE(started[0][1].toBool(), false);
        QCOMPARE(shownAtPause, (QList<int>{1, 2, 3}));
        QCOMPARE(t.pause.m_pauses, (QList<int>{0, 0, 0})); // no speed set yet: 0 ms
        QCOMPARE(balance.takeFirst()[0].toInt(), 985);
        t.table.takeDown();
        QCOMPARE(balance.takeFirst()[0].toInt(), 990);
        t.table.letRide();
        QCOMPARE(decided.size(), 2);
        // decisionMade numbers decisions from 1.
        QCOMPARE(decided[0][0].toInt(), 1);
        QCOMPARE(decided[0][1].value<Decision>(), Decision::TakeDown);
        QCOMPARE(decided[1][0].toInt(), 2);
        QCOMPARE(decided[1][1].value<Decision>(), Decision::Ride);
        QList<int> positions;
        QList<qint16> cards;
        for (const auto& args : shown) {
            positions << args[0].toInt();
            cards << args[1].value<qint16>();
        }
        // cardShown positions count from 0, and the cards come out in the order their draws were
        // queued.
        QCOMPARE(positions, (QList<int>{0, 1, 2, 3, 4}));
        QList<qint16> dealt;
        for (const QString& c : kTens)
            dealt << card(c);
        QCOMPARE(cards, dealt);
        QCOMPARE(settled.size(), 1);
        QCOMPARE(settled[0][0].value<cSettlement>().handName, QString(HandNames::TensOrBetter));
        QCOMPARE(balance.takeFirst()[0].toInt(), 990 + 20);
    }

    // Draws 7, 7, 8, 7, 8, 9, 10, 11 fill the hand with 7, 8, 9, 10, 11. Each repeat (the second
    // 7, then 7 and 8 again) is drawn again for the same position without moving the others, and
    // the sixth slot stays -1. All eight draws use the same bound, so the bound does not shrink as
    // cards are taken.
    void repeatedDrawIsRedrawnAtItsPositionOnly() {
        Table t;
        t.random.push({7, 7, 8, 7, 8, 9, 10, 11});
        QVERIFY(t.table.startHand(false));
        QCOMPARE(t.table.hand(), (Hand{7, 8, 9, 10, 11, -1}));
        QCOMPARE(t.random.m_bounds, QList<qint16>(8, 51));
    }

    void standingBetsFollowTheDecisions_data() {
        QTest::addColumn<QString>("decisions");
        QTest::addColumn<QList<int>>("standing"); // after each decision
        QTest::addColumn<int>("returned");
        // Three units of 5 stand after the deal. Taking a bet down removes one unit, riding keeps
        // the total, and each take-down returns 5 to the 985 left after staking.
        QTest::newRow("down, ride") << "TR" << QList<int>{10, 10} << 5;
        QTest::newRow("ride, down") << "RT" << QList<int>{15, 10} << 5;
        QTest::newRow("down, down") << "TT" << QList<int>{10, 5} << 10;
    }
    void standingBetsFollowTheDecisions() {
        QFETCH(QString, decisions);
        QFETCH(QList<int>, standing);
        QFETCH(int, returned);
        Table t;
        QVERIFY(t.deal(kNothing, false));
        QCOMPARE(t.table.standingBets(), 15);
        for (int i = 0; i < 2; ++i) {
            t.table.decide(decisions[i] == QLatin1Char('T') ? Decision::TakeDown : Decision::Ride);
            QCOMPARE(t.table.standingBets(), standing[i]);
        }
        QCOMPARE(t.table.credits(), 985 + returned);
    }

    // Between hands the BET display keeps the last hand's standing total,
    // however the unit is stepped for the next one; the next deal shows the
    // new stakes.
    void standingBetsStayUntilTheNextHand_data() {
        QTest::addColumn<int>("stake");
        QTest::addColumn<QString>("decisions");
        QTest::addColumn<QString>("steps"); // + raises the unit, - lowers it
        QTest::addColumn<int>("standing");
        // Each row's standing is what remained of three units: 100 ridden twice keeps 300, and 5
        // taken down twice keeps 5. Every step in a row must be accepted.
        QTest::newRow("100, ride ride, down") << 100 << "RR"
                                              << "-" << 300;
        QTest::newRow("100, ride down, down twice") << 100 << "RT"
                                                    << "--" << 200;
        QTest::newRow("5, down down, up") << 5 << "TT"
                                          << "+++" << 5;
        QTest::newRow("50, down ride, up and down") << 50 << "TR"
                                                    << "+-+-+" << 100;
    }
    void standingBetsStayUntilTheNextHand() {
        QFETCH(int, stake);
        QFETCH(QString, decisions);
        QFETCH(QString, steps);
        QFETCH(int, standing);
        Table t;
        QVERIFY(t.table.setBetUnit(qint16(stake)));
        QVERIFY(t.deal(kNothing, false));
        t.play(decisions);
        QCOMPARE(t.table.standingBets(), standing);
        for (QChar step : steps) {
            QVERIFY(step == QLatin1Char('+') ? t.table.raiseBet() : t.table.lowerBet());
            QCOMPARE(t.table.standingBets(), standing);
        }
        QVERIFY(t.deal(kNothing, false));
        QCOMPARE(t.table.standingBets(), 3 * t.table.betUnit());
    }

    void creditLimit_data() {
        QTest::addColumn<int>("balance");
        QTest::addColumn<bool>("dealt");
        // The floor applies to the balance before the deal: -20000 still deals, while one credit
        // lower is refused.
        QTest::newRow("at the limit") << -20000 << true;
        QTest::newRow("one below") << -20001 << false;
    }
    void creditLimit() {
        QFETCH(int, balance);
        QFETCH(bool, dealt);
        Table t(balance);
        QVERIFY(t.table.setBetUnit(100));
        QCOMPARE(t.deal(kNothing, true), dealt);
        // The limit does not look at the stakes: a hand at -20000 goes 301 lower.
        QCOMPARE(t.table.credits(), dealt ? balance - 301 : balance);
        // A refused start leaves the table in Betting.
        QCOMPARE(t.table.state(), dealt ? TableState::FirstDecision : TableState::Betting);
    }

    void balanceStopsAtTheTop_data() {
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("decisions");
        QTest::newRow("a royal flush") << kRoyal << "RR";
        QTest::newRow("a take-down") << kNothing << "TT";
    }
    // The balance stops at the largest qint32 instead of wrapping; both a royal flush win and a
    // take-down return, after a reset to the top, must leave it there.
    void balanceStopsAtTheTop() {
        QFETCH(QStringList, cards);
        QFETCH(QString, decisions);
        constexpr qint32 top = std::numeric_limits<qint32>::max();
        Table t;
        QVERIFY(t.deal(cards));
        t.table.resetBalance(top); // a reset to the top in the middle of a hand
        t.play(decisions);
        QCOMPARE(t.table.credits(), top);
    }

    // Whatever arrives at the wrong moment is refused and changes nothing.
    void actionsOutOfTurnAreRefused_data() {
        // Names the state set up before the attempt: betting (nothing dealt), first (dealt),
        // second (one ride made) or dealing (during the deal's second pause).
        QTest::addColumn<QString>("when"); // betting, first, second, dealing
        QTest::addColumn<QString>("action");
        QTest::newRow("second start") << "first"
                                      << "start";
        QTest::newRow("start while dealing") << "dealing"
                                             << "start";
        QTest::newRow("ride in betting") << "betting"
                                         << "ride";
        QTest::newRow("take down in betting") << "betting"
                                              << "takedown";
        QTest::newRow("ride while dealing") << "dealing"
                                            << "ride";
        QTest::newRow("odd bet unit") << "betting"
                                      << "unit 7";
        QTest::newRow("bet unit below 5") << "betting"
                                          << "unit 0";
        QTest::newRow("bet unit above 100") << "betting"
                                            << "unit 105";
        QTest::newRow("bet unit during a hand") << "second"
                                                << "unit 50";
        QTest::newRow("raise during a hand") << "first"
                                             << "raise";
        QTest::newRow("lower at the minimum") << "betting"
                                              << "lower";
    }
    void actionsOutOfTurnAreRefused() {
        QFETCH(QString, when);
        QFETCH(QString, action);
        Table t;
        QSignalSpy anything(&t.table, &cTable::balanceChanged);
        // Runs the row's action and returns whether the table accepted it; for the unit rows, the
        // text after "unit " is the value.
        auto attempt = [&] {
            bool done = true;
            if (action == QLatin1String("start"))
                done = t.table.startHand(true);
            else if (action == QLatin1String("ride"))
                done = t.table.letRide();
            else if (action == QLatin1String("takedown"))
                done = t.table.takeDown();
            else if (action == QLatin1String("raise"))
                done = t.table.raiseBet();
            else if (action == QLatin1String("lower"))
                done = t.table.lowerBet();
            else
                done = t.table.setBetUnit(qint16(action.mid(5).toInt()));
            return done;
        };
        // Everything visible that a refused action could change, compared field by field by the
        // defaulted operator==.
        struct Snapshot {
            qint32 credits;
            TableState state;
            qint16 unit;
            Hand hand;
            qint32 standing;
            bool operator==(const Snapshot&) const = default;
        };
        auto snapshot = [&] {
            return Snapshot{t.table.credits(), t.table.state(), t.table.betUnit(), t.table.hand(),
                            t.table.standingBets()};
        };
        if (when == QLatin1String("dealing")) {
            bool refused = false;
            t.pause.m_during = [&] {
                // Acts only on the second pause, while the deal is still running.
                if (t.pause.m_pauses.size() != 2)
                    return;
                const Snapshot before = snapshot();
                const qsizetype announced = anything.size();
                // The attempt counts as refused only if it returns false, leaves every snapshot
                // field alone and emits no balanceChanged.
                refused = !attempt() && snapshot() == before && anything.size() == announced;
            };
            QVERIFY(t.deal(kNothing));
            // refused also stays false if the deal never reached a second pause, so a shortened
            // deal fails here too.
            QVERIFY(refused);
            return;
        }
        if (when != QLatin1String("betting"))
            QVERIFY(t.deal(kNothing));
        if (when == QLatin1String("second"))
            QVERIFY(t.table.letRide());
        const Snapshot before = snapshot();
        // Clears the spy so the deal's own balance changes are not counted against the attempt.
        anything.clear();
        QVERIFY(!attempt());
        QVERIFY(snapshot() == before);
        QCOMPARE(anything.size(), 0);
    }

    // At the minimum unit of 5, raise is on and lower is off; at 100 it is the other way round.
    // During a hand only take down and let ride are on, and the second decision brings the betting
    // set back.
    void controlsFollowTheState() {
        Table t;
        cControlStates betting;
        betting.deal = betting.maxBet = betting.cashOut = betting.playBonus = true;
        betting.raiseBet = true;
        QCOMPARE(controlStates(t.table), betting);
        QVERIFY(t.table.setBetUnit(100));
        betting.raiseBet = false;
        betting.lowerBet = true;
        QCOMPARE(controlStates(t.table), betting);
        QVERIFY(t.deal(kNothing));
        cControlStates deciding;
        deciding.takeDown = deciding.letRide = true;
        QCOMPARE(controlStates(t.table), deciding);
        t.table.letRide();
        QCOMPARE(controlStates(t.table), deciding);
        t.table.letRide();
        QCOMPARE(controlStates(t.table), betting);
    }

    // The table starts at 0 ms (the pauses in aHandAnnouncesWhatHappens show this), and each call
    // steps to 400, 200, 0 and back to 400. The captions keep their trailing spaces.
    void speedCycles() {
        Table t;
        const QStringList captions{"Speed >    ", "Speed >>   ", "Speed >>>", "Speed >    "};
        const QList<int> pauses{400, 200, 0, 400};
        for (int i = 0; i < 4; ++i) {
            t.table.cycleDealSpeed();
            QCOMPARE(t.table.speedCaption(), captions[i]);
            QCOMPARE(t.table.dealPauseMs(), pauses[i]);
        }
    }

    // A ratio of 300 or more gives super, and 200 to 299 gives big win, with no draw, even at
    // level 0. Below that, the rows play a sound only when a draw is below the level: 2 against
    // level 3 plays small win and 3 does not. For ratio 0, the second draw decides: 4 against
    // level 5 plays nothing. Ratios 1 to 15 never play, though they still draw twice.
    void soundRule_data() {
        QTest::addColumn<qint64>("ratio");
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<qint16>>("draws");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<int>("drawsMade");
        QTest::newRow("300 super") << 300LL << 0 << QList<qint16>{} << "super" << 0;
        QTest::newRow("299 big win") << 299LL << 0 << QList<qint16>{} << "big win" << 0;
        QTest::newRow("200 big win") << 200LL << 1 << QList<qint16>{} << "big win" << 0;
        QTest::newRow("199 heard") << 199LL << 1 << QList<qint16>{0} << "small win" << 1;
        QTest::newRow("16 heard") << 16LL << 3 << QList<qint16>{2} << "small win" << 1;
        QTest::newRow("16 not drawn") << 16LL << 3 << QList<qint16>{3, 0} << "" << 2;
        QTest::newRow("15 never") << 15LL << 5 << QList<qint16>{0, 0} << "" << 2;
        QTest::newRow("1 never") << 1LL << 5 << QList<qint16>{0, 0} << "" << 2;
        QTest::newRow("0 heard") << 0LL << 5 << QList<qint16>{0, 4} << "nothing" << 2;
        QTest::newRow("0 not drawn") << 0LL << 2 << QList<qint16>{0, 2} << "" << 2;
        QTest::newRow("0 muted") << 0LL << 0 << QList<qint16>{0, 0} << "" << 2;
        QTest::newRow("small win muted") << 40LL << 0 << QList<qint16>{0, 0} << "" << 2;
    }
    void soundRule() {
        QFETCH(qint64, ratio);
        QFETCH(int, level);
        QFETCH(QList<qint16>, draws);
        QFETCH(QString, sound);
        QFETCH(int, drawsMade);
        cScriptedRandom random;
        for (qint16 d : draws)
            random.push({d});
        cSettlement s;
        s.ratio = ratio;
        QCOMPARE(cTableSounds::settlementSound(s, qint16(level), random), sound);
        // Checks the number of draws, each with bound 5, so an extra or missing draw fails even
        // when the sound is right.
        QCOMPARE(random.m_bounds, QList<qint16>(drawsMade, 5));
    }
};

QTEST_GUILESS_MAIN(tst_Table)
#include "tst_table.moc"
