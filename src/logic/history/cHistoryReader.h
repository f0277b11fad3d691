#pragma once

#include "cHistoryEntry.h"

#include <QByteArrayView>
#include <QStringList>
#include <functional>
#include <vector>

class cFirstDecisionCache;

// What reading the history found: every readable event in file order, and
// what was skipped and why.
struct cHistoryLog {
    std::vector<cHistoryEntry> entries;
    qint64 corruptLines = 0;  // garbled, the wrong number of fields, impossible values
    qint64 newerLines = 0;    // written by a newer version of the game
    qint64 cutShort = 0;      // lines a kill or a full disk cut short
    QStringList fileProblems; // files that exist but could not be read

    qint64 skippedLines() const { return corruptLines + newerLines + cutShort; }
    // Sentences for the player, empty when everything was read.
    QString problemText() const;
};

// Reads the history files; the statistics and the mistake review share it.
class cHistoryReader {
public:
    // A file of 100,000 hands is under 10 MB; anything far larger is not one.
    static constexpr qint64 kMaxFileBytes = 256ll * 1024 * 1024;

    // Appends what data holds to log. A last line that does not end in a
    // line end is being written, or was cut short by a kill: it is skipped.
    // cache: the coach's verdicts met so far, for a reader of several files.
    static void parse(QByteArrayView data, cHistoryLog& log, cFirstDecisionCache* cache = nullptr);
    // Hands each event to take instead of keeping it, with where its line
    // ends in data; take returns false to stop reading there. For a reader
    // that sums up as it goes and reports how far it has come.
    using EntrySink = std::function<bool(cHistoryEntry& entry, qsizetype lineEnd)>;
    static void parse(QByteArrayView data, cHistoryLog& log, const EntrySink& take,
                      cFirstDecisionCache* cache = nullptr);
    // A missing file is an empty history, not a problem.
    static void readFile(const QString& path, cHistoryLog& log,
                         cFirstDecisionCache* cache = nullptr);
    // The files in the order given (oldest first).
    static cHistoryLog readFiles(const QStringList& paths);
};
