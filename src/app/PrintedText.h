#pragma once

#include <cstdio>

// Whether everything printed to `out` reached it, flushed now. When some of it
// did not (a full disk, a file closed under the program), says so on `err` as
// "program: cannot write the what: reason": the text is all the caller was
// asked for, so losing it is a failure the exit status must show to a script.
bool printedWhole(std::FILE* out, std::FILE* err, const char* program, const char* what);
