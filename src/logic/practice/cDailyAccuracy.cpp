/*
 * Counts decisions and right answers per UTC day, from practice answers or from the hands of a
 * table history, and always hands the days back in ascending date order. ofPractice and ofTable
 * gather counts in a map keyed by date and flatten it with inOrder. addHand instead updates an
 * already sorted vector in place, so a long history can be tallied one hand at a time as it is
 * read.
 */
#include "cDailyAccuracy.h"

#include <algorithm>
#include <map>

namespace {
// A std::map iterates by ascending key, so the result is in date order with one entry per day.
std::vector<cDailyAccuracy> inOrder(const std::map<QDate, cDailyAccuracy>& days) {
    std::vector<cDailyAccuracy> result;
    for (const auto& [day, accuracy] : days)
        result.push_back(accuracy);
    return result;
}

// operator[] makes a zeroed entry the first time a day is met, and day is set so that the new
// entry carries its date; right adds 1 or 0.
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
    // Only hand records are counted and other entries are skipped; each decision is dated by its
    // hand's time.
    std::map<QDate, cDailyAccuracy> days;
    for (const cHistoryEntry& entry : entries)
        if (const auto* hand = std::get_if<cHandRecord>(&entry))
            for (const cJudgedDecision& decision : hand->decisions)
                count(days, hand->time, !decision.mistake());
    return inOrder(days);
}

void cDailyAccuracy::addHand(std::vector<cDailyAccuracy>& days, const cHandRecord& hand) {
    const QDate day = hand.time.toUTC().date();
    // Hands come in the order played, so the day is nearly always the last.
    auto at = days.end();
    // When the day is not the last one, a binary search finds the first day not before it.
    // Example: with days 1 and 3 and a hand on day 2, the search stops at day 3 and the new day is
    // inserted before it.
    if (days.empty() || days.back().day != day)
        at = std::lower_bound(days.begin(), days.end(), day,
                              [](const cDailyAccuracy& d, const QDate& x) { return d.day < x; });
    else
        at = std::prev(days.end());
    // A day not yet present is inserted with zero counts at the searched place, which keeps the
    // dates ascending.
    if (at == days.end() || at->day != day)
        at = days.insert(at, cDailyAccuracy{day, 0, 0});
    for (const cJudgedDecision& decision : hand.decisions) {
        ++at->decisions;
        at->right += !decision.mistake();
    }
}
