#pragma once

#include <QString>

// How the statistics put figures into words, shared by the Statistics window
// and lir-odds so both print the same history the same way.
namespace StatsText {
// A chance in plain words: "73 %" from a tenth up, "1 in 6,494" below.
QString chance(double probability);
// What counts as unusual for fair cards in the hand names' table.
inline constexpr double kUnusualChance = 0.001;
} // namespace StatsText
