#pragma once

#include <cstdio>
#include <cstdlib>

// Says which property failed, then stops as libFuzzer expects of a finding.
// In capitals, so that no name in the headers a target includes can clash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property failed: %s\n", #condition);                             \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
