// Plays a great many hands through the rules the way a restless player
// would, and keeps its own ledger. The random source is the game's own
// generator on a clock that ticks by itself, so every run is the same run.
// LIR_SOAK_HANDS sets the number of hands (default 1,000,000).
#include "AllHands.h"
#include "TestSupport.h"
#include "cards/HandNames.h"
#include "cards/cClockRandom.h"
#include "cards/cHandEvaluator.h"
#include "rules/cPayTable.h"
#include "table/cControlStates.h"
#include "table/cTable.h"

#include <QSet>
#include <QTest>
#include <algorithm>
#include <array>
#include <limits>
#include <random>

namespace {
// Chi-square critical values at p = 0.001 for the degrees of freedom used.
constexpr double kCritical7 = 24.322;  // 8 hand groups
constexpr double kCritical51 = 87.968; // 52 cards at one position

int handsToPlay() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("LIR_SOAK_HANDS", &ok);
    return ok && n > 0 ? n : 1'000'000;
}

// The best three names are too rare to count on their own in a million
// hands; they are one group.
int groupOf(const QString& name) {
    const auto at = std::find(HandNames::All.begin(), HandNames::All.end(), name);
    const int index = int(at - HandNames::All.begin());
    return std::max(0, index - 2);
}
constexpr int kGroups = int(HandNames::All.size()) - 2;

qint64 clamped(qint64 credits) {
    return std::clamp<qint64>(credits, std::numeric_limits<qint32>::min(),
                              std::numeric_limits<qint32>::max());
}
} // namespace

class tst_Soak : public QObject {
    Q_OBJECT
private slots:
    void restlessPlayer() {
        const int hands = handsToPlay();
        float clock = 30000.0f;
        cClockRandom random([&clock] { return clock += 0.001f; }, 0x5EEDull);
        cNoPause pause;
        cTable table(random, pause);
        table.buildDeck();
        table.setCredits(1000);
        const cHandEvaluator evaluator(table.deck());
        std::mt19937 player(2024); // the player's own whims

        qint64 ledger = 1000;
        std::array<qint64, kGroups> names{};
        std::array<std::array<qint64, kDeckSize>, kHandSize> positions{};
        int played = 0, refused = 0, resets = 0;
        auto chance = [&](int oneIn) { return player() % oneIn == 0; };

        while (played < hands) {
            QCOMPARE(controlStates(table).deal, true);
            if (chance(3000)) { // a reset, now and then to the very top
                const qint32 balance = chance(20) ? std::numeric_limits<qint32>::max() - 500
                                                  : qint32(player() % 50000);
                table.resetBalance(balance);
                ledger = balance;
                ++resets;
            }
            if (chance(4))
                QVERIFY(table.setBetUnit(qint16(cTable::kBetStep * (1 + player() % 20))));
            else if (chance(3))
                table.raiseBet();
            else if (chance(3))
                table.lowerBet();
            const bool maxBet = chance(10);
            if (maxBet)
                QVERIFY(table.setBetUnit(cTable::kMaxBet));
            const bool bonus = chance(2);
            const qint16 unit = table.betUnit();

            if (!table.startHand(bonus)) {
                // Only the credit limit may refuse a hand between hands.
                QVERIFY(table.creditLimitReached());
                ++refused;
                table.resetBalance(1000);
                ledger = 1000;
                continue;
            }
            ledger = clamped(ledger - 3 * unit - (bonus ? 1 : 0));
            QCOMPARE(qint64(table.credits()), ledger);
            QVERIFY(!controlStates(table).deal && controlStates(table).letRide);

            const Hand& hand = table.hand();
            QSet<qint16> distinct;
            for (int p = 0; p < kHandSize; ++p) {
                QVERIFY(hand[p] >= 0 && hand[p] < kDeckSize);
                distinct.insert(hand[p]);
                ++positions[p][hand[p]];
            }
            QCOMPARE(distinct.size(), kHandSize);

            bool standing[2] = {true, true};
            for (int d = 0; d < 2; ++d) {
                standing[d] = chance(2);
                QVERIFY(table.decide(standing[d] ? Decision::Ride : Decision::TakeDown));
                if (!standing[d])
                    ledger = clamped(ledger + unit);
            }
            QCOMPARE(table.state(), TableState::Betting);

            // What the pay table says this hand pays, worked out afresh.
            const QString name = evaluator.getHandName(hand);
            qint64 paid = 0;
            for (const cPayRow& row : cPayTable::rows()) {
                if (name != row.handName)
                    continue;
                const int spots = 1 + int(standing[0]) + int(standing[1]);
                paid = qint64(spots) * unit * (row.multiplier + 1);
                if (bonus)
                    paid += row.bonus;
            }
            ledger = clamped(ledger + paid);
            QCOMPARE(table.lastSettlement()->total, paid);
            QCOMPARE(qint64(table.credits()), ledger);
            QCOMPARE(table.standingBets(),
                     qint32(unit) * (1 + int(standing[0]) + int(standing[1])));
            ++names[groupOf(name)];
            ++played;
        }
        QVERIFY2(refused > 0, "the credit limit was never reached");
        QVERIFY(resets > 0);

        // The names dealt against the exact share of every five-card hand.
        std::array<qint64, kGroups> exact{};
        qint64 all = 0;
        forEachFiveCardHand([&](const Hand& h) {
            ++exact[groupOf(evaluator.getHandName(h))];
            ++all;
        });
        double chiNames = 0;
        for (int g = 0; g < kGroups; ++g) {
            const double expected = double(played) * double(exact[g]) / double(all);
            chiNames += (names[g] - expected) * (names[g] - expected) / expected;
        }
        QVERIFY2(chiNames < kCritical7, qPrintable(QString::number(chiNames)));

        // Every card equally likely at every position.
        for (int p = 0; p < kHandSize; ++p) {
            const double expected = double(played) / kDeckSize;
            double chi = 0;
            for (qint64 count : positions[p])
                chi += (count - expected) * (count - expected) / expected;
            QVERIFY2(chi < kCritical51,
                     qPrintable(QStringLiteral("position %1: %2").arg(p).arg(chi)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_Soak)
#include "tst_soak.moc"
