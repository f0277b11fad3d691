/*
 * Gives the statistics' fixed row list and the wording of chances. Each row pairs a label with a
 * capture-free lambda, converted to the plain function pointer cRow holds, that formats one figure
 * from a summary and the luck's standard deviation.
 */
#include "StatsText.h"

#include "bankroll/MoneyText.h"
#include "cHistoryStats.h"

#include <QLocale>
#include <cmath>

namespace {
QString count(qint64 n) {
    // English locale whatever the system's, so 1234567 reads 1,234,567 in both places.
    return QLocale(QLocale::English).toString(n);
}
} // namespace

const std::array<StatsText::cRow, 9>& StatsText::summaryRows() {
    using S = const cStatsSummary&;
    static const std::array<cRow, 9> rows{{
        {"Hands played", [](S s, double) { return count(s.hands); }},
        {"Balance resets", [](S s, double) { return count(s.resets); }},
        {"Net result", [](S s, double) { return creditsText(s.net * 100, true); }},
        {"Biggest win",
         [](S s, double) {
             // A history with no win above 0 shows the dash instead of a zero amount.
             return s.biggestWin > 0 ? creditsText(s.biggestWin * 100, false) : kNoFigure;
         }},
        {"Won / pushed / lost",
         [](S s, double) {
             return QStringLiteral("%1 / %2 / %3")
                 .arg(count(s.won), count(s.pushed), count(s.lost));
         }},
        {"As the coach advised",
         [](S s, double) {
             // With no decisions the dash stands instead of a share; 45 of 60 reads 75.0 %.
             return s.decisions > 0 ? QStringLiteral("%1 of %2 decisions (%3 %)")
                                          .arg(count(s.matched), count(s.decisions),
                                               QString::number(100.0 * s.matchedShare(), 'f', 1))
                                    : kNoFigure;
         }},
        {"Cost of mistakes", [](S s, double) { return creditsText(s.mistakeCost.cents(), false); }},
        {"Luck", [](S s, double) { return creditsText(s.luck.cents(), true); }},
        // The plot's band is cBalancePoint::kBandSigmas of these either side.
        {"Luck's \u03C3",
         [](S, double sigma) { return creditsText(std::llround(sigma * 100.0), false); }},
    }};
    return rows;
}

QString StatsText::chance(double probability) {
    if (probability >= 0.095)
        return QString::number(100.0 * probability, 'f', 0) + QStringLiteral(" %");
    if (probability < 1e-12)
        return QStringLiteral("under 1 in a trillion");
    // Below a trillionth the fixed words replace the reciprocal; 0.000154 gives 1 / 0.000154 =
    // 6493.5, rounded to 1 in 6,494.
    return QStringLiteral("1 in ") +
           QLocale(QLocale::English).toString(qint64(std::llround(1.0 / probability)));
}
