// Prints the whole game under perfect play with the table's own pay table:
// the house edge, how often each bet rides, the wager, the spread of results,
// the bonus bet's return and how often each hand ends; with --rules, all of
// that for the house rules in a rules file (the 3 Card Bonus's return too).
// With --history, the figures of a history file instead, as the Statistics
// window shows them for all time.
#include "PrintedText.h"
#include "bankroll/MoneyText.h"
#include "coach/cGameAnalysis.h"
#include "history/cHistoryReader.h"
#include "rules/RulesFile.h"
#include "stats/StatsText.h"
#include "stats/cHistoryStats.h"

#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// Printed whole to stdout for --help, and to stderr under the message after any wrong use.
const char* const kUsage =
    "Usage: lir-odds [--help] [--version] [--rules FILE | --history FILE]\n"
    "Prints the exact odds of the game under perfect play (with --rules, under\n"
    "the house rules in a rules file), or with --history the statistics of a\n"
    "history file.\n";

// An exact match only: no prefixes and no "=value" forms are taken.
bool isOption(const char* argument, const char* shortName, const char* longName) {
    return std::strcmp(argument, shortName) == 0 || std::strcmp(argument, longName) == 0;
}

void printLine(const QString& line) {
    // Every line of output is written here in UTF-8, with the newline added.
    std::printf("%s\n", line.toUtf8().constData());
}

void printFigure(const char* name, const QString& value) {
    // The name and its colon are padded on the right to 22 characters so the values line up; "Net"
    // becomes "Net:" and 18 spaces.
    printLine(
        QStringLiteral("%1 %2").arg(QString::fromUtf8(name) + QLatin1Char(':'), -22).arg(value));
}

void printSummary(const cStatsSummary& s, double sigma) {
    // Each row turns the summary and the sigma into its own text; the labels and their order are
    // StatsText's.
    for (const StatsText::cRow& row : StatsText::summaryRows())
        printFigure(row.label, row.value(s, sigma));
}

void printHandNames(const std::array<cHandNameCount, kHandRankCount>& names) {
    // A fixed English locale, so the counts have the same grouping on any system: 1234 prints as
    // "1,234".
    const QLocale english(QLocale::English);
    printLine(QStringLiteral("Final hands against fair cards:"));
    printLine(QStringLiteral("%1 %2 %3  %4")
                  .arg(QStringLiteral("Hand"), -16)
                  .arg(QStringLiteral("Seen"), 9)
                  .arg(QStringLiteral("Expected"), 12)
                  .arg(QStringLiteral("Chance")));
    bool unusual = false;
    for (const cHandNameCount& c : names) {
        // A hand is marked when fair cards would give a count this far from the expected one less
        // often than kUnusualChance; the footnote explaining the mark is printed only when some
        // row carried it.
        const bool mark = c.chance < StatsText::kUnusualChance;
        unusual = unusual || mark;
        printLine(QStringLiteral("%1 %2 %3  %4%5")
                      .arg(QString(handRankName(c.rank)), -16)
                      .arg(english.toString(c.observed), 9)
                      .arg(QString::number(c.expected, 'f', 2), 12)
                      .arg(StatsText::chance(c.chance), mark ? QStringLiteral(" *") : QString()));
    }
    printLine(QStringLiteral("Chance: how often fair cards give a count at least this far from "
                             "the expected one, either way."));
    if (unusual)
        printLine(QStringLiteral("* below %1: unusual for fair cards.")
                      .arg(StatsText::chance(StatsText::kUnusualChance)));
}

// The history file alone, never the older one beside it: the figures are of
// the file named.
int printHistory(const QString& path) {
    const QFileInfo info(path);
    // A dangling symbolic link does not exist to QFileInfo but is still a symbolic link, so it
    // goes on to the reader instead of being called missing.
    if (!info.exists() && !info.isSymLink()) {
        std::fprintf(stderr, "lir-odds: there is no history file %s.\n",
                     path.toLocal8Bit().constData());
        return 1;
    }
    const cHistoryLog log = cHistoryReader::readFiles({path});
    // Any file problem ends with status 1 before a single figure is printed.
    if (!log.fileProblems.isEmpty()) {
        std::fprintf(stderr, "lir-odds: %s\n",
                     log.fileProblems.join(QLatin1Char(' ')).toUtf8().constData());
        return 1;
    }
    const cGameAnalysis& game = cGameAnalysis::shared();
    const auto series = cHistoryStats::balanceSeries(log.entries, game);
    printLine(QStringLiteral("History: %1").arg(path));
    // The last point of the balance series gives the sigma; with no entries the series is empty
    // and 0.0 is passed.
    printSummary(cHistoryStats::summarize(log.entries, game),
                 series.empty() ? 0.0 : series.back().sigma);
    printLine(QString());
    printHandNames(cHistoryStats::handNames(log.entries, game));
    // Skipped lines do not stop the report; the reader's own text about them comes last.
    if (log.skippedLines() > 0) {
        printLine(QString());
        printLine(log.problemText());
    }
    return 0;
}
} // namespace

int main(int argc, char* argv[]) {
    // Help and version only as the sole argument: "lir-odds --help x" falls through to the general
    // usage error and status 2.
    if (argc == 2 && isOption(argv[1], "-h", "--help")) {
        std::fputs(kUsage, stdout);
        return printedWhole(stdout, stderr, "lir-odds", "help") ? 0 : 1;
    }
    if (argc == 2 && isOption(argv[1], "-v", "--version")) {
        std::printf("lir-odds %s\n", LIR_VERSION);
        return printedWhole(stdout, stderr, "lir-odds", "version") ? 0 : 1;
    }
    const bool history = argc >= 2 && std::strcmp(argv[1], "--history") == 0;
    const bool rules = argc >= 2 && std::strcmp(argv[1], "--rules") == 0;
    // An empty name is refused like a missing one: "lir-odds --history ''" reaches the "needs the
    // name of a history file" message below.
    if (history && argc == 3 && argv[2][0] != '\0')
        return printHistory(QFile::decodeName(argv[2]));
    // With no arguments the game is worked out for the standard rules.
    cRules dealtBy = cRules::standard();
    if (rules && argc == 3 && argv[2][0] != '\0') {
        QString problem;
        const std::optional<cRules> read = RulesFile::read(QFile::decodeName(argv[2]), &problem);
        if (!read) {
            std::fprintf(stderr, "lir-odds: %s\n", problem.toUtf8().constData());
            return 1;
        }
        dealtBy = *read;
    } else if (argc > 1) {
        // argc < 4 covers both a missing and an empty file name; with more arguments after the
        // name, the general message is given instead.
        if ((history || rules) && argc < 4)
            std::fprintf(stderr, "lir-odds: %s needs the name of a %s file.\n", argv[1],
                         history ? "history" : "rules");
        else
            std::fputs("lir-odds takes no arguments but --help, --version, --rules FILE or "
                       "--history FILE.\n",
                       stderr);
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The analysis is worked out for dealtBy, either the standard rules or those read from the
    // file, and its report is printed line by line.
    for (const QString& line : cGameAnalysis::compute(dealtBy).report())
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}
