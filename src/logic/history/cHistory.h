#pragma once

#include "cHistoryEntry.h"
#include "cHistoryReader.h"
#include "files/PosixFile.h"

#include <QLatin1StringView>
#include <QObject>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class cHistorySettings;

// The running record of play: every settled hand and every balance reset is
// appended to history.csv in the data folder (format: cHistoryFormat.h) as
// one write of one whole line, so a crash or a kill at any moment leaves every
// earlier line intact and at most the last one cut short. Past the cap
// (cHistorySettings) the file becomes history.1.csv, replacing the older one.
//
// Writing never stops or slows play: the file stays open, nothing is read
// back per hand but what another copy of the game added, and a failure (a
// full disk, a read-only folder) is announced once per session with
// failed(); later hands are still tried and still kept for this session's
// statistics.
//
// Two copies of the game may meet on one folder (the one-table guard
// normally keeps the second away). Each line is written, and the file
// rotated, holding an exclusive lock on history.lock for that moment only;
// under it a copy first takes up the file another copy made by rotating and
// counts the hands others added since its last line. The two then keep the
// cap together as one copy would, and the newest hands are never dropped.
// Where the lock cannot be had (history.lock is not a file of the game's,
// or the file system has no locks) lines are written without it, as by a
// copy of the game alone.
class cHistory : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static constexpr QLatin1StringView kFileName{"history.csv"};
    static constexpr QLatin1StringView kOlderFileName{"history.1.csv"};
    static constexpr QLatin1StringView kLockFileName{"history.lock"};

    // dataFolder: where the history lives (the game passes its AppDataLocation;
    // it is made when the first line is written). settingsFolder: where
    // vorlax-let-it-ride.ini is, for the cap. The clock stamps resets.
    cHistory(QString dataFolder, QString settingsFolder,
             Clock clock = &QDateTime::currentDateTimeUtc, QObject* parent = nullptr);
    // With the cap as the caller already read it.
    cHistory(QString dataFolder, const cHistorySettings& settings,
             Clock clock = &QDateTime::currentDateTimeUtc, QObject* parent = nullptr);
    ~cHistory() override;

    // A settled hand, as cCoachTracker::handJudged hands it over.
    void record(const cHandRecord& hand);
    // The table's balanceReset signal: stamped with the clock.
    void recordReset(qint32 balance);
    void appendReset(const QDateTime& time, qint32 balance);
    // The balance the table starts with: recorded as an event of its own when
    // it is not the last balance the history holds (a window closed without
    // Cash Out keeps its hands here but not their balance in the settings),
    // so that the statistics end where the table stands.
    void recordStart(qint32 balance);
    // The balance after the last event the files hold, read from their ends
    // only; nothing when they hold none.
    std::optional<qint32> lastBalance() const;

    // Everything recorded since this object was made, written or not.
    const std::vector<cHistoryEntry>& session() const { return m_session; }
    // Both files, the older first.
    cHistoryLog readAll() const;
    QStringList files() const;
    QString filePath() const;
    QString olderFilePath() const;

    qint64 maxHands() const { return m_maxHands; }
    // Hands of a long file are being counted in the background (the cap is
    // kept late meanwhile), or a finished count has not been taken in yet.
    bool isCounting() const { return !m_counting.empty(); }
    // Empty while every line has been written.
    QString errorString() const { return m_error; }

signals:
    // After every hand or reset, whether or not it reached the file.
    void recorded(const cHistoryEntry& entry);
    // The first failure of the session, as a sentence for the player.
    void failed(const QString& message);
    // history.csv became history.1.csv, by this copy of the game or another:
    // the files no longer hold what was in the older one. Sent while an
    // entry is being recorded, once it is written and before recorded().
    void rotated();

private:
    void append(const cHistoryEntry& entry);
    // Writes the entry, rotating the files first when they are full; true
    // when they were rotated, by this copy or another.
    bool writeEntry(const cHistoryEntry& entry);
    // Takes the lock on history.lock; the descriptor held, or -1 without it.
    int lockFiles();
    QString lockFilePath() const;
    bool openFile();
    // Counts the hands in bytes from..to of the open file, a long stretch in
    // the background, and learns whether its last line is whole; false when
    // it cannot be read.
    bool count(qint64 from, qint64 to);
    bool countLater(qint64 from, qint64 to, bool& endsInNewline);
    // Takes the counts the background has finished; false while one runs.
    bool counted();
    // Stops the counts that still run; their hands are no longer wanted.
    void dropCounts();
    // Counts what other copies of the game appended since this one last
    // knew the file's size.
    void catchUp();
    // The open file is the one named history.csv.
    bool stillTheFile() const;
    // True when the file was moved to the older one's name.
    bool rotate();
    void closeFile();
    void fail(const QString& message);

    QString m_folder;
    Clock m_clock;
    qint64 m_maxHands;
    std::vector<cHistoryEntry> m_session;
    cFileDescriptor m_fd;
    cFileDescriptor m_lock;
    qint64 m_handsInFile = 0;
    // The file's size as far as its hands are counted in m_handsInFile or by
    // m_counting: more is what another copy of the game added.
    qint64 m_knownSize = 0;
    // Hands in stretches of the file too long to count at once, while they
    // are being counted; set m_stopCounting to have them given up.
    std::vector<std::future<qint64>> m_counting;
    std::shared_ptr<std::atomic<bool>> m_stopCounting = std::make_shared<std::atomic<bool>>(false);
    // The file ends in a line cut short (by a kill, or a write that stopped
    // half-way): the next write first closes it with the format's mark.
    bool m_lineOpen = false;
    bool m_reported = false;
    QString m_error;
    // The first failure, announced once the lock is let go.
    QString m_unannounced;
};
