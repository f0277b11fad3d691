/*
 * Keeps running counts over every answer given to add(), in the order given, so the streaks depend
 * on that order. The three averages divide by the count answered and are zero before the first
 * answer. text() joins them into one line and groups the count of kinds with a fixed English
 * locale.
 */
#include "cPracticeProgress.h"

#include <QLocale>
#include <algorithm>

void cPracticeProgress::add(const cFraction& cost, qint16 stake) {
    ++m_answered;
    if (cost.sign() == 0) {
        ++m_right;
        // The current streak is raised first and then compared: a run of three right answers after
        // a best of two makes the best three.
        m_bestStreak = std::max(m_bestStreak, ++m_streak);
        return;
    }
    m_streak = 0;
    // A sum that would not fit is left as it was: no history of practice
    // comes near it.
    m_costStakes.add(cost);
    m_costCredits.add(cost, stake);
}

double cPracticeProgress::accuracy() const {
    return m_answered == 0 ? 0.0 : double(m_right) / double(m_answered);
}

double cPracticeProgress::costPer100Stakes() const {
    return m_answered == 0 ? 0.0 : 100.0 * m_costStakes.toDouble() / double(m_answered);
}

double cPracticeProgress::costPer100Credits() const {
    return m_answered == 0 ? 0.0 : 100.0 * m_costCredits.toDouble() / double(m_answered);
}

QString cPracticeProgress::text(int mastered, int kinds) const {
    static const QString dot = QStringLiteral(" \u00B7 ");
    // A fixed locale, so the kinds' counts are grouped as 18,187 whatever the player's own locale
    // is.
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    const QString accuracyText = m_answered == 0 ? QStringLiteral("No answers yet")
                                                 : QStringLiteral("Accuracy %1 % (%2 of %3)")
                                                       .arg(100.0 * accuracy(), 0, 'f', 1)
                                                       .arg(m_right)
                                                       .arg(m_answered);
    return accuracyText + dot +
           QStringLiteral("streak %1, best %2").arg(m_streak).arg(m_bestStreak) + dot +
           QStringLiteral("mistakes cost %1 credits (%2 stakes) per 100 decisions")
               .arg(costPer100Credits(), 0, 'f', 2)
               .arg(costPer100Stakes(), 0, 'f', 2) +
           dot +
           QStringLiteral("mastered %1 of %2 kinds").arg(c.toString(mastered), c.toString(kinds));
}
