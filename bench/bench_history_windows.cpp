// The Statistics and Review windows on a long history, through the table's
// own F3 and F4 keys: the time from the keys to both windows complete, the
// longest the interface thread is kept from its events at any moment (a
// timer ticks on it every millisecond and the largest gap between ticks is
// kept; a frame is 16 ms), and the memory the figures take, resident, per
// 100,000 hands. Then both windows closed and opened again, and a hand
// recorded with both open.
//
// The histories are generated: 2,000 deals from a fixed seed played by a
// player who follows the coach on nine decisions in ten, written as the game
// writes them (two files at a cap of half the hands). Each size is measured
// in a fresh process, so memory counts only what that history needs.
// Usage: QT_QPA_PLATFORM=offscreen bench_history_windows [hands...]
//        (default 200000 2000000; exits with 1 when a gap reaches a frame)
//        bench_history_windows --write DATA SETTINGS HANDS, then
//        bench_history_windows --measure DATA SETTINGS HANDS: the two steps
//        alone, to look at one under a debugger or a profiler.
#include "GuiTestSupport.h"
#include "HistoryFixture.h"
#include "Resident.h"
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "cards/cClockRandom.h"
#include "files/GameSettingsFile.h"
#include "history/cHistory.h"
#include "history/cHistoryFormat.h"
#include "history/cHistorySettings.h"
#include "stats/cHistoryTally.h"
#include "stats/cMistakeModel.h"
#include "stats/frmReview.h"
#include "stats/frmStatistics.h"
#include "windows/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {
constexpr double kFrameMs = 16.0;

// The deals, each played the coach's way and, for the tenth of decisions
// that stray, the other way.
std::vector<cHandRecord> judgedHands() {
    cHistoryFixture played(1000000);
    QRandomGenerator rng(7);
    std::vector<cHandRecord> hands;
    for (int i = 0; i < 2000; ++i) {
        const QStringList cards = cHistoryFixture::randomCards(rng);
        const qint16 stake = qint16(5 * rng.bounded(1, 5));
        const bool bonus = rng.bounded(3) == 0;
        for (const char* decisions : {"RR", "RT", "TR", "TT"})
            played.play(cards, QString::fromLatin1(decisions), stake, bonus);
    }
    for (std::size_t i = 0; i < played.entries().size(); ++i)
        hands.push_back(played.hand(i));
    return hands;
}

// Writes hands events into dataFolder as the game keeps them at a cap of
// half of them.
bool writeHistory(const QString& dataFolder, const QString& settingsFolder, qint64 count) {
    QSettings ini(QDir(settingsFolder).filePath(GameSettingsFile::kFileName), QSettings::IniFormat);
    ini.setValue(QStringLiteral("history/maxHands"), std::max<qint64>(1, count / 2));
    ini.sync();
    const std::vector<cHandRecord> judged = judgedHands();
    QRandomGenerator rng(11);
    QDateTime time(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    qint64 balance = 10000000;
    QDir().mkpath(dataFolder);
    // One hand more in the older file, so that the next one played does not
    // move the files.
    for (const QLatin1StringView name : {cHistory::kOlderFileName, cHistory::kFileName}) {
        QFile file(QDir(dataFolder).filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QByteArray chunk = cHistoryFormat::headerLine();
        const qint64 inFile =
            name == cHistory::kOlderFileName ? count - count / 2 + 1 : count / 2 - 1;
        for (qint64 i = 0; i < inFile; ++i) {
            const std::size_t deal = std::size_t(rng.bounded(2000)) * 4;
            std::size_t pick = deal;
            // The coach's way first; a stray decision one time in ten each.
            for (std::size_t k = deal; k < deal + 4; ++k) {
                const cHandRecord& h = judged[k];
                if (!h.decisions[0].mistake() && !h.decisions[1].mistake()) {
                    pick = k;
                    break;
                }
            }
            if (rng.bounded(10) == 0)
                pick = pick ^ 2; // the other first decision
            if (rng.bounded(10) == 0)
                pick = pick ^ 1; // the other second one
            cHandRecord hand = judged[pick];
            hand.time = time;
            time = time.addSecs(30);
            balance += hand.net;
            hand.balanceAfter = qint32(balance);
            chunk += cHistoryFormat::handLine(hand);
            if (chunk.size() > (1 << 20)) {
                file.write(chunk);
                chunk.clear();
            }
        }
        if (file.write(chunk) != chunk.size())
            return false;
    }
    cSettingsStore(settingsFolder)
        .writeSetting(SettingsKeys::Application, SettingsKeys::Section, SettingsKeys::Balance,
                      QString::number(balance));
    return true;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Keeps the largest gap between ticks of a timer on the interface thread.
class cGapMeter : public QObject {
public:
    cGapMeter() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const double now = double(m_clock.nsecsElapsed()) / 1e6;
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            const double cpu = threadCpuMs();
            m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
            m_lastCpu = cpu;
        });
    }
    void start() {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_lastCpu = threadCpuMs();
        m_longestCpu = 0;
        m_timer.start();
    }
    // The most processor time the thread spent between two ticks: the work
    // that kept it from its events, whatever else the machine was doing.
    double longestWork() const { return std::max(m_longestCpu, threadCpuMs() - m_lastCpu); }
    // The gap still open counts too.
    double longest() const {
        return std::max(m_longest, double(m_clock.nsecsElapsed()) / 1e6 - m_last);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
    double m_lastCpu = 0;
    double m_longestCpu = 0;
};

// Names the event behind the longest piece of work on the interface thread,
// with the page faults it took (each costs microseconds, and fresh memory
// takes one per page): where to look when a gap grows.
class cTimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        const double start = threadCpuMs();
        const long faults = threadFaults();
        const int type = int(event->type());
        const QByteArray name = receiver->metaObject()->className();
        const bool result = QApplication::notify(receiver, event);
        const double spent = threadCpuMs() - start;
        if (spent > m_longest) {
            m_longest = spent;
            m_what = QStringLiteral("%1 ms, event %2 to a %3, %4 page faults")
                         .arg(spent, 0, 'f', 1)
                         .arg(type)
                         .arg(QString::fromLatin1(name))
                         .arg(threadFaults() - faults);
        }
        --m_depth;
        return result;
    }
    void reset() {
        m_longest = 0;
        m_what.clear();
    }
    QString longest() const { return m_what; }

private:
    static long threadFaults() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    }

    int m_depth = 0;
    double m_longest = 0;
    QString m_what;
};

struct cWindows {
    frmStatistics* statistics = nullptr;
    frmReview* review = nullptr;
};

// Both windows up and showing every hand (the review's list of all time).
bool complete(const cWindows& w, qint64 hands) {
    if (!w.statistics || !w.review || !w.statistics->isVisible() || !w.review->isVisible())
        return false;
    const QString shown =
        w.statistics->figures()->item(frmStatistics::Hands, frmStatistics::AllTime)->text();
    return shown == QLocale(QLocale::English).toString(hands) && w.review->model()->rowCount() > 0;
}

// Milliseconds since since; a minute means never. The thread sleeps between
// events as the game's does (the gap meter's ticks wake it), so it neither
// takes a core from the reader nor leaves a gap of its own.
double waitUntil(const std::function<bool()>& done, const QElapsedTimer& since) {
    while (!done() && since.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done() ? double(since.nsecsElapsed()) / 1e6 : -1;
}

// The game's own event loop for a while; QTest::qWait sleeps between its
// rounds, which the gap meter would count.
void runEvents(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

int measure(const QString& dataFolder, const QString& settingsFolder, qint64 hands) {
    cClockRandom random;
    cSettingsStore settings(settingsFolder);
    cRecordingOutput sound;
    cNoPause pause;
    cRecordingMessenger messenger;
    cScriptedDialogs dialogs;
    MainWindow window(cTableServices{random, settings, sound, pause, messenger, dialogs,
                                     QStringLiteral(LIR_RUN_DIR), dataFolder});
    window.Form_Load();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the table did not start\n");
        return 2;
    }
    QTest::qWait(200);
    for (const QString& message : messenger.m_messages)
        std::fprintf(stderr, "the table says: %s\n", qPrintable(message));
    const double before = residentMb();

    auto* timed = static_cast<cTimedApplication*>(qApp);
    timed->reset();
    cGapMeter gaps;
    gaps.start();
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(window.windowHandle(), Qt::Key_F3);
    QTest::keyClick(window.windowHandle(), Qt::Key_F4);
    cWindows w{window.findChild<frmStatistics*>(), window.findChild<frmReview*>()};
    if (!w.statistics || !w.review) {
        std::fprintf(stderr, "F3 and F4 opened no windows\n");
        return 2;
    }
    // The review of all time, as a player who looks at every mistake.
    w.review->scope()->setCurrentIndex(w.review->scope()->findData(frmReview::AllTime));
    const double firstOpen = waitUntil([&] { return complete(w, hands); }, timer);
    if (firstOpen < 0)
        std::fprintf(stderr, "shown: %s hands, %d mistakes\n",
                     qPrintable(w.statistics->figures()
                                    ->item(frmStatistics::Hands, frmStatistics::AllTime)
                                    ->text()),
                     w.review->model()->rowCount());
    runEvents(100);
    const double firstGap = gaps.longest();
    const double firstWork = gaps.longestWork();
    const QString firstLongest = timed->longest();
    const double after = residentMb();

    // Closed and opened again: the figures are already there.
    w.statistics->close();
    w.review->close();
    window.activateWindow();
    QTest::qWait(50); // before the meter starts: closed windows are deleted
    gaps.start();
    timer.restart();
    QTest::keyClick(window.windowHandle(), Qt::Key_F3);
    QTest::keyClick(window.windowHandle(), Qt::Key_F4);
    w = {window.findChild<frmStatistics*>(), window.findChild<frmReview*>()};
    if (!w.statistics || !w.review) {
        std::fprintf(stderr, "F3 and F4 opened no windows the second time\n");
        return 2;
    }
    w.review->scope()->setCurrentIndex(w.review->scope()->findData(frmReview::AllTime));
    const double secondOpen = waitUntil([&] { return complete(w, hands); }, timer);
    runEvents(100);
    const double secondGap = gaps.longest();
    const double secondWork = gaps.longestWork();

    // A hand played with both windows open: each follows it.
    gaps.start();
    timer.restart();
    for (const char* button : {"cmdDeal", "cmdTakeDown", "cmdTakeDown"}) {
        QTest::mouseClick(window.findChild<QAbstractButton*>(QLatin1String(button)),
                          Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    const double handShown = waitUntil([&] { return complete(w, hands + 1); }, timer);
    runEvents(100);
    const double handGap = gaps.longest();
    const double handWork = gaps.longestWork();

    const double perLakh = (after - before) / (double(hands) / 100000.0);
    std::printf(
        "%lld hands:\n"
        "  first F3+F4   complete in %7.0f ms, longest gap %6.1f ms, longest work %6.1f ms\n"
        "                longest event %s\n"
        "  again         complete in %7.1f ms, longest gap %6.1f ms, longest work %6.1f ms\n"
        "  a hand played shown in    %7.1f ms, longest gap %6.1f ms, longest work %6.1f ms\n"
        "  resident +%.1f MB, %.2f MB per 100,000 hands\n",
        static_cast<long long>(hands), firstOpen, firstGap, firstWork, qPrintable(firstLongest),
        secondOpen, secondGap, secondWork, handShown, handGap, handWork, after - before, perLakh);
    std::fflush(stdout);
    return std::max({firstWork, secondWork, handWork}) < kFrameMs ? 0 : 1;
}
} // namespace

int main(int argc, char* argv[]) {
    cTimedApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--measure"))
        return measure(args[2], args[3], args[4].toLongLong());
    if (args.size() == 5 && args[1] == QLatin1String("--write"))
        return writeHistory(args[2], args[3], args[4].toLongLong()) ? 0 : 2;

    QList<qint64> sizes;
    for (int i = 1; i < args.size(); ++i)
        sizes << args[i].toLongLong();
    if (sizes.isEmpty())
        sizes = {200000, 2000000};
    int status = 0;
    for (const qint64 hands : sizes) {
        QTemporaryDir data, settings;
        if (!writeHistory(data.path(), settings.path(), hands)) {
            std::fprintf(stderr, "cannot write the history\n");
            return 2;
        }
        const int code =
            QProcess::execute(app.applicationFilePath(), {QStringLiteral("--measure"), data.path(),
                                                          settings.path(), QString::number(hands)});
        if (code < 0)
            std::fprintf(stderr, "the measuring process for %lld hands crashed\n",
                         static_cast<long long>(hands));
        status = std::max(status, code < 0 ? 2 : code);
    }
    return status;
}
