#pragma once

#include "cHistoryDigest.h"
#include "history/cHistoryReader.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class cHistory;

// The history's figures for the Statistics and Review windows, shared by
// both: the files are read once a session, on a worker thread of this
// object's own, and every hand or reset recorded afterwards is added to what
// was read, in a time that does not grow with the history. Reading 200,000
// hands takes about a second and 2,000,000 ten; the table plays on meanwhile
// and the windows show how far the read has come.
//
// Which events the read covers is settled on the table's thread when it
// starts: the files up to their length then, and this session's events up
// to then. Everything recorded later is added from cHistory::recorded, so an
// event counts once whether the read is still running or long done. When
// history.csv becomes history.1.csv the older file's events leave the files,
// and the figures are read afresh in the background, the last ones shown
// until the new ones are complete.
class cHistoryTally : public QObject {
    Q_OBJECT
public:
    using AnalysisSource = std::function<const cGameAnalysis&()>;
    // Runs on the worker as a read begins (0) and at each whole percent it
    // reaches, once the table can see that percent. Tests hold the worker in it;
    // the game passes none.
    using StepHook = std::function<void(int percent)>;

    // history must outlive the tally, and so must what analysis returns
    // (asked for on the worker, since working the figures out takes a fifth
    // of a second).
    explicit cHistoryTally(cHistory& history, AnalysisSource analysis = &cGameAnalysis::shared,
                           StepHook step = {}, QObject* parent = nullptr);
    ~cHistoryTally() override;

    // Starts reading unless a read has started this session; the windows
    // call it as they show.
    void read();
    // Reads the files again in the background, keeping the current figures
    // until the new ones are complete.
    void reread();
    bool isReady() const { return m_allTime != nullptr; }
    // How far the first read has come, 0 to 100.
    int percent() const { return m_percent; }

    cHistory& history() const { return m_history; }
    // Only once ready.
    const cGameAnalysis& game() const { return *m_game; }
    const cHistoryDigest& allTime() const { return *m_allTime; }
    const cHistoryDigest& session() const { return *m_session; }
    // What the read skipped and why, as cHistoryLog::problemText says it.
    QString problemText() const { return m_problems; }
    // Bumped whenever allTime() or session() is replaced rather than added
    // to: whoever keeps references into them takes them again.
    quint64 generation() const { return m_generation; }

    // Writes the whole history, as the files hold it, as CSV for a
    // spreadsheet, on the worker; exported() tells how it went.
    void exportCsv(const QString& path);

signals:
    void progressed(int percent);
    // The figures changed: a read finished, or an event was added.
    void changed();
    // error is empty when the file was written.
    void exported(const QString& path, const QString& error);

private:
    struct cJob;
    struct cResult;
    void start(bool withSession);
    void recorded(const cHistoryEntry& entry);
    void finish();
    void work();
    void run(const cJob& job);
    void post(std::function<void()> job);
    // The worker never calls into Qt: while it has work, the table's thread
    // looks in on it a few times a frame's worth of time apart.
    void poll();
    void exportDone();

    cHistory& m_history;
    AnalysisSource m_analysis;
    StepHook m_step;

    // The table's thread only.
    const cGameAnalysis* m_game = nullptr;
    std::unique_ptr<cHistoryDigest> m_allTime;
    std::unique_ptr<cHistoryDigest> m_session;
    QString m_problems;
    bool m_reading = false;
    // Recorded since the running read's files were measured.
    std::vector<cHistoryEntry> m_pending;
    int m_percent = 0;
    quint64 m_generation = 0;
    int m_exportsRunning = 0;
    QTimer m_poll;

    // Shared with the worker, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::unique_ptr<cResult> m_result;
    std::deque<std::pair<QString, QString>> m_exports; // path, error
    bool m_quit = false;
    // The read that counts; an older one stops at its next line.
    std::atomic<quint64> m_readNumber{0};
    std::atomic<int> m_readPercent{0};
    std::thread m_worker; // last: starts once the rest is ready
};
