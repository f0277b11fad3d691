#include "cHistoryReader.h"

#include "HistoryFileRead.h"
#include "cHistoryFormat.h"

void cHistoryReader::parse(QByteArrayView data, cHistoryLog& log) {
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype end = data.indexOf('\n', start);
        if (end < 0) {
            ++log.cutShort;
            return;
        }
        const QByteArrayView line = data.sliced(start, end - start);
        start = end + 1;
        if (line.isEmpty())
            continue;
        cHistoryEntry entry;
        switch (cHistoryFormat::parseLine(line, entry)) {
        case cHistoryFormat::Line::Entry:
            log.entries.push_back(std::move(entry));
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

void cHistoryReader::readFile(const QString& path, cHistoryLog& log) {
    QByteArray data;
    QString error;
    if (readHistoryFile(path, kMaxFileBytes, data, error) == FileRead::Refused)
        log.fileProblems << error;
    else
        parse(data, log);
}

cHistoryLog cHistoryReader::readFiles(const QStringList& paths) {
    cHistoryLog log;
    for (const QString& path : paths)
        readFile(path, log);
    return log;
}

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
        parts << QStringLiteral("A line cut short when the game was stopped while writing "
                                "it was skipped.");
    return parts.join(QLatin1Char(' '));
}
