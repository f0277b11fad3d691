// Any bytes as a hand history: the reader never fails, and every event it
// accepts is written back as a line that reads as the same event, so a
// history that is read and written again loses nothing and gains nothing.
#include "history/cHistoryFormat.h"
#include "history/cHistoryReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Says which property failed, then stops as libFuzzer expects of a finding.
#define check(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property failed: %s\n", #condition);                             \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cHistoryLog log;
    cHistoryReader::parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)),
                          log);
    check(log.skippedLines() >= 0);
    QByteArray written = cHistoryFormat::headerLine();
    for (const cHistoryEntry& entry : log.entries)
        written += cHistoryFormat::entryLine(entry);
    cHistoryLog again;
    cHistoryReader::parse(written, again);
    check(again.skippedLines() == 0);
    check(again.entries.size() == log.entries.size());
    for (std::size_t i = 0; i < log.entries.size(); ++i)
        check(cHistoryFormat::entryLine(again.entries[i]) ==
              cHistoryFormat::entryLine(log.entries[i]));
    return 0;
}
