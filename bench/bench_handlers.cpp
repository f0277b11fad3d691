// The longest time each of the table's click handlers keeps the interface
// thread, with the real pictures, the real sound output, a real history file
// and the coach showing its line at every decision, the deal pauses aside. A handler that takes
// longer than a frame (16 ms) makes the table feel stuck. Each figure is the time from the mouse
// press to the handler's return, and, as "+paint", until the window has
// also repainted what the click changed.
// Usage: bench_handlers [rounds]   (default 200; QT_QPA_PLATFORM=offscreen)
#include "GuiTestSupport.h"
#include "audio/cServerSoundOutput.h"
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "cards/cClockRandom.h"
#include "coach/cCoachSettings.h"
#include "windows/MainWindow.h"
#include "windows/TableHelp.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {
constexpr double kFrameMs = 16.0;

struct cTimes {
    std::vector<double> handler;
    std::vector<double> painted;
};

class cHandlerBench {
public:
    explicit cHandlerBench(MainWindow& window) : m_window(window) {}

    void click(const char* name, const char* label = nullptr) {
        QAbstractButton* button = m_window.findChild<QAbstractButton*>(QLatin1String(name));
        if (!button || !button->isEnabled()) {
            std::fprintf(stderr, "%s is not there to click\n", name);
            std::exit(2);
        }
        QCoreApplication::processEvents(); // nothing of the last click left over
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(button, Qt::LeftButton);
        const double handler = double(timer.nsecsElapsed()) / 1e6;
        m_window.repaint();
        QCoreApplication::processEvents();
        cTimes& times = m_times[label ? label : name];
        times.handler.push_back(handler);
        times.painted.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    // Prints the table; false when a handler took longer than a frame.
    bool report() const {
        std::printf("%-22s %6s %8s %8s %10s\n", "handler", "clicks", "median", "longest",
                    "+paint max");
        bool fast = true;
        for (const auto& [name, times] : m_times) {
            std::vector<double> sorted = times.handler;
            std::sort(sorted.begin(), sorted.end());
            const double longest = sorted.back();
            const double painted = *std::max_element(times.painted.begin(), times.painted.end());
            std::printf("%-22s %6zu %6.2fms %6.2fms %8.2fms%s\n", name.c_str(), sorted.size(),
                        sorted[sorted.size() / 2], longest, painted,
                        longest < kFrameMs ? "" : "  OVER A FRAME");
            fast = fast && longest < kFrameMs;
        }
        return fast;
    }

private:
    MainWindow& m_window;
    std::map<std::string, cTimes> m_times;
};
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 200;

    QTemporaryDir config;
    QTemporaryDir data;
    cClockRandom random;
    cSettingsStore settings(config.path());
    // Enough for every hand at the highest stakes.
    settings.writeSetting(SettingsKeys::Application, SettingsKeys::Section, SettingsKeys::Balance,
                          QStringLiteral("10000000"));
    // The coach's line at every decision: its exact odds are worked out as
    // the decision comes up.
    cCoachSettings coach(config.path());
    coach.setMode(cCoachSettings::Mode::Always);
    if (!coach.save()) {
        std::fprintf(stderr, "cannot set the coach: %s\n", qPrintable(coach.errorString()));
        return 2;
    }
    cServerSoundOutput sound(QStringLiteral(":/sounds/alert.wav"),
                             QStringLiteral(LIR_AUDIO_MODULE_PATH));
    cNoPause pause;
    cRecordingMessenger messenger;
    cScriptedDialogs dialogs; // About and the reset dialog close at once, unanswered
    MainWindow window(cTableServices{random, settings, sound, pause, messenger, dialogs,
                                     QStringLiteral(LIR_RUN_DIR), data.path()});
    window.Form_Load();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !messenger.m_messages.isEmpty()) {
        std::fprintf(stderr, "the table did not start: %s\n",
                     qPrintable(messenger.m_messages.join(QLatin1Char(' '))));
        return 2;
    }

    cHandlerBench bench(window);
    for (int round = 0; round < rounds; ++round) {
        bench.click("cmdPairPlusUp");
        bench.click("cmdPairPlusDown");
        bench.click("chkPlayBonus");
        bench.click("chkPlayBonus");
        bench.click("cmdSpeed");
        if (round % 10 == 0) {
            bench.click("cmdAbout");
            bench.click("cmdReset");
        }
        bench.click(round % 2 ? "cmdMaxBet" : "cmdDeal");
        if (window.findChild<QLabel*>(QStringLiteral("lblCoach"))->text() == coachHint()) {
            std::fprintf(stderr, "the coach shows no line at the decision\n");
            return 2;
        }
        // Every way through a hand: ride or take down, first then second.
        const bool rideFirst = round % 4 < 2;
        const bool rideSecond = round % 2 == 0;
        bench.click(rideFirst ? "cmdLetRide" : "cmdTakeDown",
                    rideFirst ? "cmdLetRide (first)" : "cmdTakeDown (first)");
        bench.click(rideSecond ? "cmdLetRide" : "cmdTakeDown",
                    rideSecond ? "cmdLetRide (settles)" : "cmdTakeDown (settles)");
        if (round % 2) // back to the smallest stakes after Max Bet
            for (int i = 0; i < 4; ++i)
                if (window.findChild<QPushButton*>(QStringLiteral("cmdPairPlusDown"))->isEnabled())
                    bench.click("cmdPairPlusDown");
    }
    std::printf("%d hands; real sound output, history file and coach\n", rounds);
    return bench.report() ? 0 : 1;
}
