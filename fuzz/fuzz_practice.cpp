// Any bytes as the practice progress: the reader never fails, counts each line
// at most once, and every answer it accepts is written back as a line that
// reads as the same answer, so progress read and written again loses nothing
// and gains nothing.
#include "FuzzCheck.h"
#include "practice/cDecisionKinds.h"
#include "practice/cPracticeFile.h"

#include <algorithm>
#include <cstdint>

namespace {
// Working out every kind of decision takes far longer than reading an input,
// and the kinds never change: once for the whole run.
const cDecisionKinds& decisionKinds() {
    static const cDecisionKinds kinds;
    return kinds;
}

// The lines the reader can see: "\r\n" ends one line, as do '\n' and '\r'
// alone, and the piece after the last end is a line too.
qint64 linesIn(QByteArrayView data) {
    qint64 ends = 0;
    for (qsizetype i = 0; i < data.size(); ++i)
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n')))
            ++ends;
    return ends + 1;
}

bool sameAnswer(const cPracticeAnswer& a, const cPracticeAnswer& b) {
    return a.time == b.time && a.session == b.session && a.stake == b.stake &&
           a.decision.cards == b.decision.cards && a.decision.visible == b.decision.visible &&
           a.decision.bet1Standing == b.decision.bet1Standing &&
           a.decision.kind == b.decision.kind && a.choice == b.choice && a.best == b.best &&
           a.cost == b.cost;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cDecisionKinds& kinds = decisionKinds();
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    cPracticeRecord record;
    cPracticeFile::parse(input, kinds, record);
    FUZZ_CHECK(record.corruptLines >= 0 && record.newerLines >= 0 && record.cutShort >= 0);
    FUZZ_CHECK(qint64(record.answers.size()) + record.corruptLines + record.newerLines +
                   record.cutShort <=
               linesIn(input));
    FUZZ_CHECK(record.fileProblem.isEmpty());

    qint64 highest = 0;
    for (const cPracticeAnswer& answer : record.answers) {
        FUZZ_CHECK(answer.session >= 1);
        highest = std::max(highest, answer.session);
        // The window files each answer under its decision's kind.
        FUZZ_CHECK(answer.decision.kind >= 0 && answer.decision.kind < kinds.count());
        FUZZ_CHECK(kinds.isFirstDecision(answer.decision.kind) == answer.decision.isFirst());
    }
    FUZZ_CHECK(record.lastSession == highest);

    QByteArray written = "# written again\n";
    for (const cPracticeAnswer& answer : record.answers)
        written += cPracticeFile::answerLine(answer);
    cPracticeRecord again;
    cPracticeFile::parse(written, kinds, again);
    FUZZ_CHECK(again.corruptLines == 0 && again.newerLines == 0 && again.cutShort == 0);
    FUZZ_CHECK(again.answers.size() == record.answers.size());
    for (std::size_t i = 0; i < record.answers.size(); ++i) {
        FUZZ_CHECK(sameAnswer(again.answers[i], record.answers[i]));
        FUZZ_CHECK(cPracticeFile::answerLine(again.answers[i]) ==
                   cPracticeFile::answerLine(record.answers[i]));
    }
    return 0;
}
