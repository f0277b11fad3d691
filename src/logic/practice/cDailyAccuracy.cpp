#include "cDailyAccuracy.h"

#include <map>

namespace {
std::vector<cDailyAccuracy> inOrder(const std::map<QDate, cDailyAccuracy>& days) {
    std::vector<cDailyAccuracy> result;
    for (const auto& [day, accuracy] : days)
        result.push_back(accuracy);
    return result;
}

void count(std::map<QDate, cDailyAccuracy>& days, const QDateTime& time, bool right) {
    const QDate day = time.toUTC().date();
    cDailyAccuracy& d = days[day];
    d.day = day;
    ++d.decisions;
    d.right += right;
}
} // namespace

std::vector<cDailyAccuracy>
cDailyAccuracy::ofPractice(const std::vector<cPracticeAnswer>& answers) {
    std::map<QDate, cDailyAccuracy> days;
    for (const cPracticeAnswer& answer : answers)
        count(days, answer.time, answer.cost.sign() == 0);
    return inOrder(days);
}

std::vector<cDailyAccuracy> cDailyAccuracy::ofTable(const std::vector<cHistoryEntry>& entries) {
    std::map<QDate, cDailyAccuracy> days;
    for (const cHistoryEntry& entry : entries)
        if (const auto* hand = std::get_if<cHandRecord>(&entry))
            for (const cJudgedDecision& decision : hand->decisions)
                count(days, hand->time, !decision.mistake());
    return inOrder(days);
}
