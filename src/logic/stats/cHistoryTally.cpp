/*
 * Reads the history files on a worker thread of its own and keeps the resulting digests on the
 * table's thread. start() measures the files and copies the session on the table's thread, then
 * posts run() to the worker's queue. run() parses the files into a cResult and hands it over under
 * m_mutex. poll() runs on a timer while work is outstanding: it reports progress, adopts the
 * result in finish() after replaying what was recorded meanwhile, and reports finished exports.
 * m_readNumber names the current read; bumping it makes an older run stop and its result be
 * dropped.
 */
#include "cHistoryTally.h"

#include "history/HistoryFileRead.h"
#include "history/cFirstDecisionCache.h"
#include "history/cHistory.h"
#include "history/cHistoryExport.h"
#include "threads/BackgroundThread.h"

#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace {
// Often enough that progress moves smoothly and a finished read shows within
// a couple of frames; the timer runs only while the worker has work.
constexpr int kPollMs = 30;
} // namespace

// A snapshot taken on the table's thread: lengths runs parallel to paths, with 0 for a file that
// did not exist.
struct cHistoryTally::cJob {
    quint64 number = 0;
    QStringList paths; // the older file first
    std::vector<qint64> lengths;
    // This session's events so far, for the first read.
    std::optional<std::vector<cHistoryEntry>> session;
};

// Built on the worker and moved into m_result under m_mutex. game travels with the digests so that
// m_game always matches them.
struct cHistoryTally::cResult {
    quint64 number = 0;
    const cGameAnalysis* game = nullptr;
    std::unique_ptr<cHistoryDigest> allTime;
    std::unique_ptr<cHistoryDigest> session;
    QString problems;
};

cHistoryTally::cHistoryTally(cHistory& history, AnalysisSource analysis, StepHook step,
                             QObject* parent)
    : QObject(parent), m_history(history), m_analysis(std::move(analysis)), m_step(std::move(step)),
      m_worker([this] { work(); }) {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &cHistoryTally::poll);
    connect(&m_history, &cHistory::recorded, this, &cHistoryTally::recorded);
    // Queued: the rotation is announced before the hand that caused it is
    // recorded, and the files are measured once it is.
    connect(&m_history, &cHistory::rotated, this, [this] {
        // Before the first read() nothing is queued, since that read measures the files itself.
        if (m_reading || m_allTime)
            QMetaObject::invokeMethod(this, &cHistoryTally::reread, Qt::QueuedConnection);
    });
}

cHistoryTally::~cHistoryTally() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        // Bumping the number makes a running read stop at its next entry, so join() does not wait
        // for a whole read; m_quit makes work() return without running the jobs still queued.
        ++m_readNumber;
    }
    m_wake.notify_all();
    m_worker.join();
}

void cHistoryTally::read() {
    // Does nothing while a read runs or once one has finished.
    if (!m_reading && !m_allTime)
        start(true);
}

void cHistoryTally::reread() {
    // Once a session digest exists, recorded() keeps it current, so only a read without one builds
    // it.
    start(m_session == nullptr);
}

void cHistoryTally::start(bool withSession) {
    auto job = std::make_shared<cJob>();
    // Any earlier read becomes stale: its take() refuses the next entry, and run() and finish()
    // both drop its result.
    job->number = ++m_readNumber;
    job->paths = m_history.files();
    for (const QString& path : job->paths) {
        const QFileInfo info(path);
        // These lengths bound what the worker parses. Events appended later reach m_pending
        // through recorded() instead, so none counts twice.
        job->lengths.push_back(info.exists() ? info.size() : 0);
    }
    if (withSession)
        job->session = m_history.session();
    m_reading = true;
    // Entries pending for a superseded read were recorded before these files were measured, so the
    // new read finds them in the files.
    m_pending.clear();
    m_readPercent = 0;
    post([this, job] { run(*job); });
    m_poll.start();
}

void cHistoryTally::poll() {
    const int percent = m_readPercent;
    // Only the first read reports progress; a reread keeps showing the old figures until it
    // finishes.
    if (m_reading && !m_allTime && percent != m_percent) {
        m_percent = percent;
        emit progressed(percent);
    }
    finish();
    exportDone();
    // Stops the timer once no read and no export is left.
    if (!m_reading && m_exportsRunning == 0)
        m_poll.stop();
}

void cHistoryTally::recorded(const cHistoryEntry& entry) {
    if (m_session)
        m_session->add(entry);
    // During a read, events wait in m_pending and finish() adds them to the new digests.
    if (m_reading)
        m_pending.push_back(entry);
    else if (m_allTime)
        m_allTime->add(entry);
    if (m_session)
        emit changed();
}

void cHistoryTally::post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void cHistoryTally::work() {
    // Jobs run one at a time, in the order they were posted.
    runBehindTheTable();
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

void cHistoryTally::run(const cJob& job) {
    if (job.number != m_readNumber)
        return;
    if (m_step)
        m_step(0);
    const cGameAnalysis& game = m_analysis();
    auto result = std::make_unique<cResult>();
    result->number = job.number;
    result->game = &game;
    result->allTime = std::make_unique<cHistoryDigest>(game);
    result->allTime->deferOrder();

    qint64 total = 0;
    for (const qint64 length : job.lengths)
        total += length;
    qint64 before = 0;
    int percent = 0;
    bool stopped = false;
    cHistoryLog log;
    cFirstDecisionCache cache;
    auto take = [&](cHistoryEntry& entry, qsizetype end) {
        if (m_readNumber != job.number) {
            stopped = true;
            return false;
        }
        result->allTime->add(entry);
        // For files of 600 and 400 bytes, at offset 200 of the second: (600 + 200) * 100 / 1000 =
        // 80. The max with 1 keeps the division defined when every file is empty or missing.
        const int now = int((before + end) * 100 / std::max<qint64>(total, 1));
        if (now > percent) {
            percent = now;
            if (m_readNumber == job.number)
                m_readPercent = now;
            if (m_step)
                m_step(percent);
        }
        return true;
    };
    for (qsizetype i = 0; i < job.paths.size() && !stopped; ++i) {
        QByteArray data;
        QString error;
        if (readHistoryFile(job.paths[i], cHistoryReader::kMaxFileBytes, data, error) ==
            FileRead::Refused) {
            log.fileProblems << error;
        } else {
            // What was recorded after the files were measured comes from
            // cHistory::recorded instead.
            const qint64 length = std::min<qint64>(data.size(), job.lengths[std::size_t(i)]);
            cHistoryReader::parse(QByteArrayView(data).first(length), log, take, &cache);
        }
        before += job.lengths[std::size_t(i)];
    }
    if (stopped)
        return;
    result->allTime->sortOrder();
    if (job.session) {
        result->session = std::make_unique<cHistoryDigest>(game);
        for (const cHistoryEntry& entry : *job.session)
            result->session->add(entry);
    }
    result->problems = log.problemText();
    {
        std::lock_guard lock(m_mutex);
        // Checked again under the lock, so a read superseded while it parsed never publishes its
        // result.
        if (job.number != m_readNumber)
            return;
        m_result = std::move(result);
    }
}

void cHistoryTally::finish() {
    std::unique_ptr<cResult> result;
    {
        std::lock_guard lock(m_mutex);
        result = std::move(m_result);
    }
    if (!result || result->number != m_readNumber)
        return;
    // Events recorded while the read ran, replayed in order into the new digests.
    for (const cHistoryEntry& entry : m_pending) {
        result->allTime->add(entry);
        if (result->session)
            result->session->add(entry);
    }
    m_pending = {};
    m_game = result->game;
    m_allTime = std::move(result->allTime);
    if (result->session)
        m_session = std::move(result->session);
    m_problems = result->problems;
    m_reading = false;
    m_percent = 100;
    // The digests were replaced, not added to, so holders of references must take them again.
    ++m_generation;
    emit changed();
}

void cHistoryTally::exportCsv(const QString& path) {
    const QStringList files = m_history.files();
    ++m_exportsRunning;
    m_poll.start();
    // Runs on the worker behind any queued read. QSaveFile writes to a temporary file and replaces
    // the target only on commit().
    post([this, files, path] {
        const QByteArray csv = cHistoryExport::csv(cHistoryReader::readFiles(files).entries);
        QSaveFile file(path);
        QString error;
        if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
            error = file.errorString();
        {
            std::lock_guard lock(m_mutex);
            m_exports.emplace_back(path, error);
        }
    });
}

void cHistoryTally::exportDone() {
    std::deque<std::pair<QString, QString>> done;
    {
        std::lock_guard lock(m_mutex);
        done.swap(m_exports);
    }
    // Each finished export delivered here ends one that was running, which lets poll() stop the
    // timer.
    m_exportsRunning -= int(done.size());
    for (const auto& [path, error] : done)
        emit exported(path, error);
}
