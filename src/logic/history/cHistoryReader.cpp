/*
 * Reads history data line by line and sorts each line by what cHistoryFormat::parseLine makes of
 * it. Entries go to a sink, or into cHistoryLog::entries; comments are passed over; damaged,
 * newer-version and cut-short lines are only counted in the log. readFiles reads several files
 * into one log and shares one cache of the coach's first-decision verdicts across them.
 * problemText turns the log's counts into sentences for the player.
 */
#include "cHistoryReader.h"

#include "HistoryFileRead.h"
#include "cFirstDecisionCache.h"
#include "cHistoryFormat.h"

namespace {
// The end of the line starting at start: LF, CR LF or a lone CR, as editors
// on any system save it; -1 when the data ends first.
qsizetype lineEnd(QByteArrayView data, qsizetype start) {
    // Stops at the first CR or LF, so a CR LF pair ends the line at its CR; the caller steps over
    // the LF.
    for (qsizetype i = start; i < data.size(); ++i)
        if (data[i] == '\n' || data[i] == '\r')
            return i;
    return -1;
}
} // namespace

// Keeps every entry in the log and never stops early.
void cHistoryReader::parse(QByteArrayView data, cHistoryLog& log, cFirstDecisionCache* cache) {
    parse(
        data, log,
        [&log](cHistoryEntry& entry, qsizetype) {
            log.entries.push_back(std::move(entry));
            return true;
        },
        cache);
}

void cHistoryReader::parse(QByteArrayView data, cHistoryLog& log, const EntrySink& take,
                           cFirstDecisionCache* cache) {
    // An editor may have put a byte order mark in front.
    qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Without a cache from the caller, a local one serves this call's lines only and is dropped
    // when the call returns.
    cFirstDecisionCache ownCache;
    cFirstDecisionCache* firstDecisions = cache ? cache : &ownCache;
    while (start < data.size()) {
        const qsizetype end = lineEnd(data, start);
        // Data that ends without a line end leaves an unfinished last line. It is counted as cut
        // short, and reading ends.
        if (end < 0) {
            ++log.cutShort;
            return;
        }
        const QByteArrayView line = data.sliced(start, end - start);
        // Steps past the line end: two bytes for CR LF, otherwise one. A CR that is the last byte
        // of the data steps one.
        start = end + (data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n' ? 2 : 1);
        // Blank lines, such as the gap a lone CR followed by LF would leave, are skipped without
        // being counted.
        if (line.isEmpty())
            continue;
        cHistoryEntry entry;
        switch (cHistoryFormat::parseLine(line, entry, firstDecisions)) {
        case cHistoryFormat::Line::Entry:
            // Gets the offset of this line's end in data. When the sink returns false, the rest of
            // the data is neither read nor counted.
            if (!take(entry, end))
                return;
            break;
        case cHistoryFormat::Line::Comment:
            break;
        case cHistoryFormat::Line::Corrupt:
            ++log.corruptLines;
            break;
        case cHistoryFormat::Line::NewerVersion:
            ++log.newerLines;
            break;
        case cHistoryFormat::Line::CutShort:
            ++log.cutShort;
            break;
        }
    }
}

void cHistoryReader::readFile(const QString& path, cHistoryLog& log, cFirstDecisionCache* cache) {
    QByteArray data;
    QString error;
    // Only a refused read records a problem, using the reader's own error text; any other result
    // parses whatever data was read.
    if (readHistoryFile(path, kMaxFileBytes, data, error) == FileRead::Refused)
        log.fileProblems << error;
    else
        parse(data, log, cache);
}

cHistoryLog cHistoryReader::readFiles(const QStringList& paths) {
    cHistoryLog log;
    // One cache for all files, so a verdict met in an earlier file is reused in later ones.
    cFirstDecisionCache cache;
    for (const QString& path : paths)
        readFile(path, log, &cache);
    return log;
}

// The file problems come first, then one sentence for each nonzero count, singular for 1 and
// plural otherwise, all joined by spaces. Nothing to report gives empty text.
QString cHistoryLog::problemText() const {
    QStringList parts = fileProblems;
    if (corruptLines > 0)
        parts << (corruptLines == 1
                      ? QStringLiteral("1 damaged line of the history was skipped.")
                      : QStringLiteral("%1 damaged lines of the history were skipped.")
                            .arg(corruptLines));
    if (newerLines > 0)
        parts << (newerLines == 1
                      ? QStringLiteral("1 line written by a newer version of the game was skipped.")
                      : QStringLiteral("%1 lines written by a newer version of the game were "
                                       "skipped.")
                            .arg(newerLines));
    if (cutShort > 0)
        parts << (cutShort == 1
                      ? QStringLiteral("1 line of the history that was cut short was skipped.")
                      : QStringLiteral("%1 lines of the history that were cut short were "
                                       "skipped.")
                            .arg(cutShort));
    return parts.join(QLatin1Char(' '));
}
