#pragma once

#include "cHistoryEntry.h"
#include "cHistoryReader.h"
#include "files/PosixFile.h"

#include <QLatin1StringView>
#include <QObject>
#include <functional>
#include <future>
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
// back per hand, and a failure (a full disk, a read-only folder) is announced
// once per session with failed(); later hands are still tried and still kept
// for this session's statistics.
class cHistory : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static constexpr QLatin1StringView kFileName{"history.csv"};
    static constexpr QLatin1StringView kOlderFileName{"history.1.csv"};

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
    // Empty while every line has been written.
    QString errorString() const { return m_error; }

signals:
    // After every hand or reset, whether or not it reached the file.
    void recorded(const cHistoryEntry& entry);
    // The first failure of the session, as a sentence for the player.
    void failed(const QString& message);
    // history.csv became history.1.csv, by this copy of the game or another:
    // the files no longer hold what was in the older one. Sent while a hand
    // is being recorded, before it is written.
    void rotated();

private:
    void append(const cHistoryEntry& entry);
    bool openFile();
    // Counts the hands of a long file in the background; false when it
    // cannot be read.
    bool countLater(int fd, qint64 size, bool& endsInNewline);
    // Takes a count the background has finished; false while one runs.
    bool counted();
    // The open file is the one named history.csv.
    bool stillTheFile() const;
    void rotate();
    void closeFile();
    void fail(const QString& message);

    QString m_folder;
    Clock m_clock;
    qint64 m_maxHands;
    std::vector<cHistoryEntry> m_session;
    cFileDescriptor m_fd;
    qint64 m_handsInFile = 0;
    // Hands in the file as it was opened, while they are being counted.
    std::future<qint64> m_counting;
    // The file ends in a line cut short (by a kill, or a write that stopped
    // half-way): the next write first closes it with the format's mark.
    bool m_lineOpen = false;
    bool m_reported = false;
    QString m_error;
};
