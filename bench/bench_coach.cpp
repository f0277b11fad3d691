// The coach's speed, measured side by side with the table's own evaluator in
// one run, so that the figures compare on whatever machine runs it:
//   - naming all 2,598,960 hands: the table's evaluator and the coach's, and
//     how many times faster the coach's is (it must be at least 10 times);
//   - the whole-game analysis against naming all hands once with the table's
//     evaluator (it must not take longer);
//   - one piece of advice with three and with four cards visible (the table
//     asks for one per key press, so it must stay far inside a 16 ms frame);
//   - the House Rules window's recomputation for rules never seen before
//     (the analysis under them and the strategy's changes from the standard
//     game), which must stay within a tenth of a second.
// Each figure is the best of several runs. Usage: bench_coach
#include "AllHands.h"
#include "cards/Deck.h"
#include "cards/cFastEvaluator.h"
#include "cards/cHandEvaluator.h"
#include "coach/cCoach.h"
#include "coach/cGameAnalysis.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace {
// Results land here so that the compiler cannot drop the work being timed.
volatile qint64 g_sink = 0;

template <typename Work> double bestSeconds(int runs, Work work) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) * 1e-9);
    }
    return best;
}

// Card sets spread over the deck by a fixed stride, the same on every run.
template <std::size_t N> std::array<qint16, N> sampleSet(int n) {
    std::array<qint16, N> set{};
    int next = (n * 7919) % 52;
    for (std::size_t i = 0; i < N; ++i) {
        while (std::find(set.begin(), set.begin() + i, next) != set.begin() + i)
            next = (next + 1) % 52;
        set[i] = qint16(next);
        next = (next + 17 + n) % 52;
    }
    return set;
}

template <std::size_t N> double microsecondsPerAdvice(int calls) {
    const double seconds = bestSeconds(3, [&] {
        for (int n = 0; n < calls; ++n)
            g_sink = g_sink + cCoach::advise(sampleSet<N>(n)).ride;
    });
    return seconds * 1e6 / calls;
}
} // namespace

int main() {
    Deck deck;
    buildDeck(deck);
    const cHandEvaluator slow(deck);
    const double hands = double(cGameAnalysis::kHands);

    qsizetype slowSink = 0;
    const double slowSeconds = bestSeconds(3, [&] {
        forEachFiveCardHand([&](const Hand& h) { slowSink += slow.getHandName(h).size(); });
    });
    int fastSink = 0;
    const double fastSeconds = bestSeconds(5, [&] {
        forEachFiveCardHand([&](const Hand& h) {
            fastSink += int(cFastEvaluator::rank(h[0], h[1], h[2], h[3], h[4]));
        });
    });
    std::printf("Naming all %.0f hands\n", hands);
    std::printf("  table's evaluator  %8.3f s  %12.0f hands/s\n", slowSeconds, hands / slowSeconds);
    std::printf("  coach's evaluator  %8.3f s  %12.0f hands/s\n", fastSeconds, hands / fastSeconds);
    std::printf("  coach's is %.1f times faster (needs 10)\n", slowSeconds / fastSeconds);

    cGameAnalysis analysis;
    const double analysisSeconds = bestSeconds(3, [&] { analysis = cGameAnalysis::compute(); });
    std::printf("Whole-game analysis  %8.3f s, %.1f %% of naming all hands once\n", analysisSeconds,
                100.0 * analysisSeconds / slowSeconds);

    std::printf("Advice, three cards  %8.2f us per call\n", microsecondsPerAdvice<3>(2000));
    std::printf("Advice, four cards   %8.2f us per call\n", microsecondsPerAdvice<4>(20000));

    // A new table each run, as a player typing figures makes: nothing of it
    // is cached but the deal counts every table shares.
    qint32 royal = 500;
    cGameAnalysis::cChanges changes;
    const double rulesSeconds = bestSeconds(5, [&] {
        cRules rules = cRules::standard();
        rules.main[0] = ++royal;
        rules.threeCard = std::array<qint32, cRules::kThreeCardLines>{50, 40, 30, 6, 3, 1};
        changes = cGameAnalysis::compute(rules).changesFrom(analysis);
    });
    std::printf("House rules, new set %8.3f s (needs 0.1)\n", rulesSeconds);

    const bool ok = slowSeconds >= 10 * fastSeconds && analysisSeconds <= slowSeconds &&
                    rulesSeconds <= 0.1 && changes.first >= 0 && slowSink > 0 && fastSink > 0 &&
                    analysis.expectedNet.sign() < 0;
    std::printf("%s\n", ok ? "Within the targets." : "OUTSIDE THE TARGETS.");
    return ok ? 0 : 1;
}
