// The time from an answer in the Practice window to the next decision on
// show, with the real card pictures and a real progress file: the grade must
// appear, and after Enter the next decision, within a frame (16 ms) of the
// key. Each figure runs from the key press to the window repainted.
// Usage: bench_practice [decisions]   (default 500; QT_QPA_PLATFORM=offscreen)
#include "cards/Deck.h"
#include "pictures/cCardManager.h"
#include "practice/frmPractice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr double kFrameMs = 16.0;

double timeKey(frmPractice& window, Qt::Key key) {
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(&window, key);
    window.repaint();
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

bool report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const double longest = times.back();
    std::printf("%-28s %6zu %7.3fms %7.3fms %7.3fms%s\n", what, times.size(),
                times[times.size() / 2], times[times.size() * 99 / 100], longest,
                longest < kFrameMs ? "" : "  OVER A FRAME");
    return longest < kFrameMs;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int decisions = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 500;
    QElapsedTimer setup;
    setup.start();
    auto kinds = std::make_shared<const cDecisionKinds>();
    const double kindsMs = double(setup.nsecsElapsed()) / 1e6;
    Deck deck;
    buildDeck(deck);
    cCardManager cards(QStringLiteral(LIR_RUN_DIR "/Cards"));
    if (const std::optional<cPictureError> missing = cards.init(deck))
        std::fprintf(stderr, "some card pictures are drawn instead: %s\n",
                     qPrintable(missing->message()));
    QTemporaryDir folder;
    setup.restart();
    frmPractice window(kinds, &cards, folder.path(), nullptr, 10, 2026);
    const double openMs = double(setup.nsecsElapsed()) / 1e6;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    std::vector<double> graded, next;
    for (int i = 0; i < decisions; ++i) {
        graded.push_back(timeKey(window, i % 2 ? Qt::Key_L : Qt::Key_T));
        next.push_back(timeKey(window, Qt::Key_Return));
    }
    std::printf("kinds of decision worked out in %.1f ms, window opened in %.1f ms\n", kindsMs,
                openMs);
    std::printf("%-28s %6s %9s %9s %9s\n", "from the key to the repaint", "keys", "median", "99th",
                "longest");
    const bool fast =
        report("answer: grade shown", graded) & report("Enter: next decision shown", next);
    return fast ? 0 : 1;
}
