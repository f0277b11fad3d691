#pragma once

#include "cDecisionKinds.h"
#include "cDrillSource.h"
#include "cLeitnerSchedule.h"
#include "cPracticeFile.h"
#include "cPracticeGrade.h"
#include "cPracticeProgress.h"
#include "history/cHistoryEntry.h"

#include <QDateTime>
#include <QRandomGenerator64>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A mistake made at the table, from the hand history.
struct cTableMistake {
    QDateTime time;
    int kind = -1;
};

// One sitting of practice: puts decisions to the player, grades the
// answers, keeps the repetition's boxes and the progress, and appends every
// answer to the progress file. No credits change hands and the table's
// history is only read.
class cPracticeSession {
public:
    using Clock = std::function<QDateTime()>;

    // dataFolder: where practice.csv is kept; empty keeps nothing. seed: the
    // same seed puts the same decisions.
    cPracticeSession(std::shared_ptr<const cDecisionKinds> kinds, QString dataFolder, quint64 seed,
                     Clock clock = &QDateTime::currentDateTimeUtc);

    // Reads the progress file and takes in the table's mistakes, both in the
    // order they happened; this sitting is the next session.
    void load(const std::vector<cTableMistake>& tableMistakes = {});
    // A mistake at the table while practice is open.
    void addTableMistake(const cTableMistake& mistake);

    void setDrill(Drill drill);
    Drill drill() const { return m_source.drill(); }

    // The next decision: a kind of the drill that is due again, else a fresh
    // one. None when the drill has nothing to put (no mistakes yet).
    std::optional<cPracticeDecision> next();
    const std::optional<cPracticeDecision>& current() const { return m_current; }
    // Grades the current decision, keeps the answer and clears it; nothing
    // without a current decision.
    std::optional<cPracticeGrade> answer(Decision choice, qint16 stake);

    const cDecisionKinds& kinds() const { return *m_kinds; }
    const cPracticeProgress& progress() const { return m_progress; }
    const cLeitnerSchedule& schedule() const { return m_schedule; }
    qint64 session() const { return m_session; }
    qint64 decisionsAnswered() const { return m_decisions; }
    // Every answer, this sitting's included, for the accuracy over time.
    const std::vector<cPracticeAnswer>& answers() const { return m_answers; }
    // What went wrong reading or writing the file, as sentences; empty when
    // nothing did.
    QString problems() const { return m_problems; }

    // The table's mistakes in one settled hand, and in a history's entries.
    static void addTableMistakes(const cDecisionKinds& kinds, const cHandRecord& hand,
                                 std::vector<cTableMistake>& mistakes);
    static std::vector<cTableMistake> tableMistakes(const cDecisionKinds& kinds,
                                                    const std::vector<cHistoryEntry>& entries);

private:
    void take(const cPracticeAnswer& answer);
    void rebuildSource();

    std::shared_ptr<const cDecisionKinds> m_kinds;
    std::optional<cPracticeFile> m_file;
    Clock m_clock;
    QRandomGenerator64 m_random;
    cDrillSource m_source;
    cLeitnerSchedule m_schedule;
    cPracticeProgress m_progress;
    std::vector<cPracticeAnswer> m_answers;
    std::optional<cPracticeDecision> m_current;
    std::optional<int> m_lastKind;
    qint64 m_session = 1;
    qint64 m_decisions = 0;
    QString m_problems;
    bool m_writeFailed = false;
};
