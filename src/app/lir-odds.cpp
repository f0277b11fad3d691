// Prints the whole game under perfect play with the table's own pay table:
// the house edge, how often each bet rides, the wager, the spread of results,
// the bonus bet's return and how often each hand ends.
#include "coach/cGameAnalysis.h"

#include <QString>
#include <cstdio>
#include <cstring>

namespace {
const char* const kUsage = "Usage: lir-odds\n"
                           "Prints the exact odds of the game under perfect play.\n";
}

int main(int argc, char* argv[]) {
    if (argc > 1) {
        const bool help =
            argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
        if (!help)
            std::fprintf(stderr, "lir-odds takes no arguments.\n");
        std::fputs(kUsage, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    for (const QString& line : cGameAnalysis::compute().report())
        std::printf("%s\n", qPrintable(line));
    return 0;
}
