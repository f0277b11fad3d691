// Any bytes as a hand history: the reader never fails, and every event it
// accepts is written back as a line that reads as the same event, so a
// history that is read and written again loses nothing and gains nothing.
#include "FuzzCheck.h"
#include "history/cHistoryFormat.h"
#include "history/cHistoryReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cHistoryLog log;
    cHistoryReader::parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)),
                          log);
    FUZZ_CHECK(log.skippedLines() >= 0);
    QByteArray written = cHistoryFormat::headerLine();
    for (const cHistoryEntry& entry : log.entries)
        written += cHistoryFormat::entryLine(entry);
    cHistoryLog again;
    cHistoryReader::parse(written, again);
    FUZZ_CHECK(again.skippedLines() == 0);
    FUZZ_CHECK(again.entries.size() == log.entries.size());
    for (std::size_t i = 0; i < log.entries.size(); ++i)
        FUZZ_CHECK(cHistoryFormat::entryLine(again.entries[i]) ==
                   cHistoryFormat::entryLine(log.entries[i]));
    return 0;
}
