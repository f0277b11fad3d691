// The table window resized from 100 % to 200 % and back, one step of 16
// pixels of width at a time, as a player dragging its corner: the time each
// step takes to lay the table out again and repaint it, the first step of a
// zoom (when the larger pictures are read) included. The first round is also
// shown alone: every size in it is new, so the window's buffers and the
// fonts at that size are made for the first time, as in a player's first drag.
// A larger window needs a larger buffer, whose memory the system maps in a
// page at a time on first touch: each step's page faults are counted and
// priced at what one costs on this machine, measured first (a fraction of a
// microsecond on most hardware, over ten in some virtual machines).
#include "GuiTestSupport.h"
#include "Resident.h"
#include "bankroll/cSettingsStore.h"
#include "cards/cClockRandom.h"
#include "view/cZoom.h"
#include "windows/MainWindow.h"
#include "windows/cResizeMemory.h"
#include "windows/frmTableWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/mman.h>
#include <sys/resource.h>
#include <vector>

namespace {
long threadFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Microseconds a page fault on fresh memory takes here, touching 16 MB.
double faultMicroseconds() {
    const std::size_t bytes = 16u << 20;
    const long page = sysconf(_SC_PAGESIZE);
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return 0;
    QElapsedTimer timer;
    timer.start();
    auto* bytesAt = static_cast<volatile char*>(memory);
    for (std::size_t at = 0; at < bytes; at += std::size_t(page))
        bytesAt[at] = 1;
    const double us = double(timer.nsecsElapsed()) / 1e3 / double(bytes / std::size_t(page));
    munmap(memory, bytes);
    return us;
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const double faultUs = faultMicroseconds();
    QTemporaryDir config;
    QTemporaryDir data;
    cClockRandom random;
    cSettingsStore settings(config.path());
    cRecordingOutput sound;
    cNoPause pause;
    cRecordingMessenger messenger;
    cScriptedDialogs dialogs;
    auto* table = new MainWindow(cTableServices{random, settings, sound, pause, messenger, dialogs,
                                                QStringLiteral(LIR_RUN_DIR), data.path()});
    frmTableWindow window(table, settings, 100);
    table->Form_Load();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !messenger.m_messages.isEmpty()) {
        std::fprintf(stderr, "the table did not start\n");
        return 2;
    }
    const int menu = window.menuBar()->height();
    const double residentBefore = residentMb();
    std::vector<double> steps;
    std::vector<double> firstRound;
    std::vector<long> faults; // each step's
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        std::vector<int> widths;
        for (int w = 800; w <= 1600; w += 16)
            widths.push_back(w);
        for (int w = 1600; w >= 800; w -= 16)
            widths.push_back(w);
        for (const int width : widths) {
            const int height = int(width * 516.0 / 800.0) + menu;
            const long faultsBefore = threadFaults();
            timer.start();
            window.resize(width, height);
            QCoreApplication::processEvents();
            window.repaint(); // the table with it, as its child
            steps.push_back(double(timer.nsecsElapsed()) / 1e6);
            faults.push_back(threadFaults() - faultsBefore);
            if (round == 0)
                firstRound.push_back(steps.back());
        }
    }
    const auto report = [](const char* what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const auto at = [&](double q) { return v[size_t(q * double(v.size() - 1))]; };
        std::printf("%s: %zu, median %.2f ms, 99th %.2f ms, longest %.2f ms (target < 16)\n", what,
                    v.size(), at(0.5), at(0.99), v.back());
    };
    report("resize steps", steps);
    report("  of the first round", firstRound);
    const auto longest = std::size_t(std::max_element(steps.begin(), steps.end()) - steps.begin());
    std::vector<double> lessFaults;
    for (std::size_t i = 0; i < steps.size(); ++i)
        lessFaults.push_back(steps[i] - double(faults[i]) * faultUs / 1e3);
    std::printf("page faults: %.1f us each here; the longest step took %ld (%.1f ms of it); "
                "every step less its faults: longest %.2f ms\n",
                faultUs, faults[longest], double(faults[longest]) * faultUs / 1e3,
                *std::max_element(lessFaults.begin(), lessFaults.end()));
    // What a drag keeps for its next step is given back once it is over.
    const double residentDragged = residentMb();
    QTest::qWait(cResizeMemory::kStillMs + 500);
    std::printf("resident: %.1f MB at 100 %% before, %.1f MB after the drags, %.1f MB once "
                "still\n",
                residentBefore, residentDragged, residentMb());
    return *std::max_element(steps.begin(), steps.end()) < 16.0 ? 0 : 1;
}
