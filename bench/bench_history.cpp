// The hand history at its cap, on whatever machine runs it:
//   - recording a hand: one line appended, timed over 200,000 hands (the
//     table waits for it, so it must stay far inside a frame: under 1 ms for
//     all but one hand in a thousand and for the one that rotates the file,
//     and a small fraction of that on average; the single worst is printed:
//     it is the session's list of hands doubling at 131,072 hands, tens of
//     milliseconds once in a session some hundred hours long);
//   - reading a full history at once, 200,000 hands in the two files (under
//     a second; the Statistics and Review windows have it read in the
//     background, see bench_history_windows);
//   - the statistics, the balance lines and the plot of all of it.
// Usage: QT_QPA_PLATFORM=offscreen bench_history
#include "HistoryFixture.h"
#include "history/cHistory.h"
#include "stats/cBalancePlot.h"
#include "stats/cHistoryStats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
double seconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) * 1e-9;
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    constexpr int kDistinct = 2000;
    constexpr int kCap = 100000; // the default cap

    // Real judged hands, dealt from a fixed seed and played with some mistakes.
    cHistoryFixture played(1000000);
    QRandomGenerator rng(7);
    for (int i = 0; i < kDistinct; ++i) {
        const QStringList cards = cHistoryFixture::randomCards(rng);
        const QString decisions = QStringList{"RR", "RT", "TR", "TT"}[rng.bounded(4)];
        played.play(cards, decisions, qint16(5 * rng.bounded(1, 21)), rng.bounded(2) == 1);
    }

    QTemporaryDir data, settings;
    cHistory history(data.path(), settings.path());
    std::vector<double> times;
    times.reserve(2 * kCap);
    for (int i = 0; i < 2 * kCap; ++i) {
        QElapsedTimer one;
        one.start();
        history.record(played.hand(std::size_t(i % kDistinct)));
        times.push_back(seconds(one));
    }
    const double rotation = times[kCap];
    double total = 0;
    for (const double t : times)
        total += t;
    const double average = total / double(times.size());
    std::sort(times.begin(), times.end());
    const double p999 = times[times.size() * 999 / 1000];
    std::printf("Recording a hand      %8.2f us on average, %8.2f us at the 99.9th percentile,\n"
                "                      %8.2f us with the rotation, %8.2f us at worst\n",
                average * 1e6, p999 * 1e6, rotation * 1e6, times.back() * 1e6);
    std::printf("Files                 %s %.1f MB, %s %.1f MB\n",
                qPrintable(QFileInfo(history.olderFilePath()).fileName()),
                double(QFileInfo(history.olderFilePath()).size()) / 1e6,
                qPrintable(QFileInfo(history.filePath()).fileName()),
                double(QFileInfo(history.filePath()).size()) / 1e6);

    QElapsedTimer timer;
    timer.start();
    const cHistoryLog log = history.readAll();
    const double readSeconds = seconds(timer);
    std::printf("Reading %zu hands   %8.3f s\n", log.entries.size(), readSeconds);

    timer.restart();
    const cGameAnalysis& game = cGameAnalysis::shared();
    const double analysisSeconds = seconds(timer);
    timer.restart();
    const cStatsSummary summary = cHistoryStats::summarize(log.entries, game);
    const auto names = cHistoryStats::handNames(log.entries, game);
    std::vector<cBalancePoint> points = cHistoryStats::balanceSeries(log.entries, game);
    const double statsSeconds = seconds(timer);
    std::printf("Game figures          %8.3f s (once per program)\n", analysisSeconds);
    std::printf("Statistics and lines  %8.3f s\n", statsSeconds);

    cBalancePlot plot;
    plot.setPoints(std::move(points));
    timer.restart();
    const QImage image = plot.render(plot.sizeHint());
    const double plotSeconds = seconds(timer);
    std::printf("Plotting them         %8.3f s\n", plotSeconds);

    const bool ok = p999 < 1e-3 && rotation < 1e-3 && average < 100e-6 && readSeconds < 1.0 &&
                    statsSeconds < 0.5 && plotSeconds < 0.25 &&
                    log.entries.size() == std::size_t(2 * kCap) && log.skippedLines() == 0 &&
                    summary.hands == 2 * kCap && names[0].expected > 0 && !image.isNull();
    std::printf("%s\n", ok ? "Within the targets." : "OUTSIDE THE TARGETS.");
    return ok ? 0 : 1;
}
