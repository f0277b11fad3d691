#pragma once

#include "cPracticeFile.h"
#include "history/cHistoryEntry.h"

#include <QDate>
#include <vector>

// How many decisions of one day (UTC) were right: in practice, graded by the
// coach; at the table, as the coach advised (worth the same either way
// counts as right). Days without decisions are left out.
struct cDailyAccuracy {
    QDate day;
    qint64 decisions = 0;
    qint64 right = 0;

    double accuracy() const { return decisions == 0 ? 0.0 : double(right) / double(decisions); }

    static std::vector<cDailyAccuracy> ofPractice(const std::vector<cPracticeAnswer>& answers);
    static std::vector<cDailyAccuracy> ofTable(const std::vector<cHistoryEntry>& entries);
    // Counts one hand's decisions into days, kept in date order, so a long
    // history can be tallied as it is read.
    static void addHand(std::vector<cDailyAccuracy>& days, const cHandRecord& hand);
};
