/*
 * Runs a sitting of practice. load() replays the file's answers and the table's mistakes into the
 * schedule and progress in time order. next() picks a due kind or draws a fresh decision, and
 * answer() grades it, replays it through take() and appends it to the file. The count of decisions
 * answered serves as the schedule's clock, so answers pass through take() one at a time in order.
 */
#include "cPracticeSession.h"

#include <algorithm>
#include <limits>

cPracticeSession::cPracticeSession(std::shared_ptr<const cDecisionKinds> kinds, QString dataFolder,
                                   quint64 seed, Clock clock)
    : m_kinds(std::move(kinds)), m_clock(std::move(clock)), m_random(seed),
      m_source(*m_kinds, Drill::AsDealt) {
    // An empty folder leaves m_file unset, and every read and write of the file is then skipped.
    if (!dataFolder.isEmpty())
        m_file.emplace(std::move(dataFolder));
}

void cPracticeSession::addTableMistakes(const cDecisionKinds& kinds, const cHandRecord& hand,
                                        std::vector<cTableMistake>& mistakes) {
    // Decision d is judged on the first 3 + d cards, three for decision 0 and four for decision 1,
    // so its kind is looked up from those cards.
    for (int d = 0; d < 2; ++d)
        if (hand.decisions[std::size_t(d)].mistake())
            mistakes.push_back(
                {hand.time, kinds.kindOf(std::span(hand.cards).first(std::size_t(3 + d)))});
}

std::vector<cTableMistake>
cPracticeSession::tableMistakes(const cDecisionKinds& kinds,
                                const std::vector<cHistoryEntry>& entries) {
    std::vector<cTableMistake> mistakes;
    for (const cHistoryEntry& entry : entries)
        if (const auto* hand = std::get_if<cHandRecord>(&entry))
            addTableMistakes(kinds, *hand, mistakes);
    return mistakes;
}

void cPracticeSession::load(const std::vector<cTableMistake>& tableMistakes) {
    cPracticeRecord record;
    if (m_file)
        record = m_file->read(*m_kinds);
    m_problems = record.problemText();
    // A file with no answers gives a lastSession of 0, so the first sitting is session 1.
    m_session = record.lastSession + 1;
    // Both in the order they happened: a mistake at the table puts its kind
    // back in box 1 from that moment among the practice answers.
    std::vector<cTableMistake> table = tableMistakes;
    // stable_sort keeps mistakes with equal times in their given order. A table mistake at exactly
    // an answer's time is taken before that answer, because the inner loop runs while its time is
    // at most the answer's.
    std::stable_sort(
        table.begin(), table.end(),
        [](const cTableMistake& a, const cTableMistake& b) { return a.time < b.time; });
    std::size_t t = 0;
    for (const cPracticeAnswer& answer : record.answers) {
        for (; t < table.size() && table[t].time <= answer.time; ++t)
            m_schedule.tableMistake(table[t].kind, m_decisions);
        take(answer);
    }
    for (; t < table.size(); ++t)
        m_schedule.tableMistake(table[t].kind, m_decisions);
    rebuildSource();
}

void cPracticeSession::addTableMistake(const cTableMistake& mistake) {
    m_schedule.tableMistake(mistake.kind, m_decisions);
    rebuildSource();
}

void cPracticeSession::setDrill(Drill drill) {
    m_source = cDrillSource(*m_kinds, drill);
    rebuildSource();
    m_current.reset();
}

void cPracticeSession::rebuildSource() {
    if (drill() != Drill::MyMistakes)
        return;
    std::vector<int> pool;
    for (const int kind : m_schedule.missedKinds())
        if (!m_schedule.isMastered(kind))
            pool.push_back(kind);
    m_source = cDrillSource(*m_kinds, Drill::MyMistakes, pool);
}

std::optional<cPracticeDecision> cPracticeSession::next() {
    m_current.reset();
    if (m_source.isEmpty())
        return m_current;
    // The same kind twice in a row teaches nothing, unless it is all there is.
    const bool alone = drill() == Drill::MyMistakes && m_source.totalWeight() == 1;
    auto accept = [&](int kind) {
        return m_source.includes(kind) && (alone || kind != m_lastKind);
    };
    std::optional<int> kind = m_schedule.mostOverdue(m_decisions, accept);
    // My mistakes with nothing due yet: the one due soonest, else any.
    if (!kind && drill() == Drill::MyMistakes)
        kind = m_schedule.mostOverdue(std::numeric_limits<qint64>::max(), accept);
    m_current = kind ? m_source.show(*kind, m_random) : m_source.draw(m_random);
    return m_current;
}

std::optional<cPracticeGrade> cPracticeSession::answer(Decision choice, qint16 stake) {
    if (!m_current)
        return std::nullopt;
    const cPracticeGrade grade = cPracticeGrade::of(*m_kinds, *m_current, choice);
    cPracticeAnswer answer;
    answer.time = m_clock().toUTC();
    answer.session = m_session;
    answer.stake = stake;
    answer.decision = *m_current;
    answer.choice = choice;
    answer.best = grade.best;
    answer.cost = grade.cost;
    take(answer);
    // The answer is already in the schedule and progress before the write, so a failed write loses
    // only the file's copy.
    if (m_file && !m_file->append(answer) && !m_writeFailed) {
        m_writeFailed = true; // said once: practice goes on
        m_problems = (m_problems.isEmpty() ? QString() : m_problems + QLatin1Char(' ')) +
                     m_file->errorString() + QStringLiteral(" Practice goes on without it.");
    }
    m_lastKind = m_current->kind;
    m_current.reset();
    rebuildSource();
    return grade;
}

void cPracticeSession::take(const cPracticeAnswer& answer) {
    m_schedule.answer(answer.decision.kind, answer.cost.sign() == 0, m_decisions, answer.session);
    m_progress.add(answer.cost, answer.stake);
    m_answers.push_back(answer);
    ++m_decisions;
}
