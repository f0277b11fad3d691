// Prints the whole game under perfect play with the table's own pay table:
// the house edge, how often each bet rides, the wager, the spread of results,
// the bonus bet's return and how often each hand ends.
#include "coach/cGameAnalysis.h"

#include <QString>
#include <cstdio>
#include <cstring>

namespace {
const char* const kUsage = "Usage: lir-odds [--help] [--version]\n"
                           "Prints the exact odds of the game under perfect play.\n";

bool isOption(const char* argument, const char* shortName, const char* longName) {
    return std::strcmp(argument, shortName) == 0 || std::strcmp(argument, longName) == 0;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && isOption(argv[1], "-h", "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && isOption(argv[1], "-v", "--version")) {
        std::printf("lir-odds %s\n", LIR_VERSION);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "lir-odds takes no arguments but --help or --version.\n");
        std::fputs(kUsage, stderr);
        return 2;
    }
    for (const QString& line : cGameAnalysis::compute().report())
        std::printf("%s\n", qPrintable(line));
    return 0;
}
