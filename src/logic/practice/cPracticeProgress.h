#pragma once

#include "stats/cExactSum.h"

#include <QString>
#include <QtGlobal>

// How practice is going, over every answer ever given: accuracy, the run of
// right answers, and what the wrong ones cost.
class cPracticeProgress {
public:
    // An answer: right when its cost (in stakes) is zero.
    void add(const cFraction& cost, qint16 stake);

    qint64 answered() const { return m_answered; }
    qint64 right() const { return m_right; }
    int streak() const { return m_streak; }
    int bestStreak() const { return m_bestStreak; }
    // Right answers out of all, 0 to 1; 0 before the first answer.
    double accuracy() const;
    // What the wrong answers gave away per 100 decisions, in stakes and in
    // credits at the stakes they were answered at.
    double costPer100Stakes() const;
    double costPer100Credits() const;

    // One line for the window, e.g. "Accuracy 90.0 % (18 of 20) · streak 4,
    // best 11 · mistakes cost 0.52 credits (0.06 stakes) per 100 decisions ·
    // mastered 3 of 18,187 kinds".
    QString text(int mastered, int kinds) const;

private:
    qint64 m_answered = 0;
    qint64 m_right = 0;
    int m_streak = 0;
    int m_bestStreak = 0;
    cExactSum m_costStakes;
    cExactSum m_costCredits;
};
