#pragma once

#include <QString>
#include <array>

struct cStatsSummary;

// How the statistics put figures into words, shared by the Statistics window
// and lir-odds so both print the same history the same way.
namespace StatsText {
// One line of the results: what it is and its figure, for a stretch of
// history summed up and the standard deviation of its luck in credits.
struct cRow {
    const char* label;
    QString (*value)(const cStatsSummary& summary, double luckSigma);
};
// The results in the order both show them.
const std::array<cRow, 9>& summaryRows();
// What a figure reads where there is none to show.
inline const QString kNoFigure = QStringLiteral("\u2014");

// A chance in plain words: "73 %" from a tenth up, "1 in 6,494" below.
QString chance(double probability);
// What counts as unusual for fair cards in the hand names' table.
inline constexpr double kUnusualChance = 0.001;
} // namespace StatsText
